/*
 * Checks the wavelength-scan core without a window: loading its settings from an ini file, the
 * photometric arrays with and without smoothing, and the binary scan files. The settings tests
 * write texts into a fresh config in a temporary folder, load a WlsSettings from it, then compare
 * its fields and the texts stored afterwards. The file tests write a scan made by MakeTestScan and
 * read it back, or read damaged copies made with Patched and left-cut bytes. They then check what
 * a refused read or write leaves behind. Each test uses its own QTemporaryDir, so no state passes
 * between tests.
 */
#include "app/Settings.h"
#include "documents/common/PhotometricArrays.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "TestLocale.h"
#include "WlsTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

TEST(WlsSettings, MissingSectionGivesDefaultsAndWritesThemBack)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    WlsSettings s;
    // With no section in the file, every field takes its default and the loader stores each
    // default, so afterwards the file holds the whole section.
    LoadWlsSettings(settings, s);
    EXPECT_EQ(s.StartWL, 350.0);
    EXPECT_EQ(s.EndWL, 1100.0);
    EXPECT_EQ(s.DisplayMode, 1);
    EXPECT_EQ(s.AbsTop, 3.0);
    EXPECT_EQ(s.EnergyTop, 65535);
    EXPECT_EQ(s.marks.PeakHeight, 0.001);
    EXPECT_EQ(s.marks.PeakColor, 8388863);
    EXPECT_TRUE(s.marks.PeakEnable && s.marks.ValleyEnable && s.marks.GridEnable && s.SmoothEnable);
    EXPECT_FALSE(s.marks.PeakDetailEnable || s.marks.ValleyDetailEnable);

    // Every key of the section with the exact text the loader writes: booleans as True or False,
    // colours as decimal integers, whole numbers without a fraction.
    struct Key { const char *key, *text; };
    const Key keys[] = {
        {"Start WaveLength", "350"}, {"End WaveLength", "1100"}, {"Interval WaveLength", "1"},
        {"Display Mode", "1"}, {"Abs Bottom", "0"}, {"Abs Top", "3"}, {"Trans Bottom", "0"},
        {"Trans Top", "100"}, {"Energy Bottom", "0"}, {"Energy Top", "65535"}, {"Energy Amp", "1"},
        {"Energy Filter", "1"}, {"Energy Lamp", "1"}, {"Quick Speed", "1"}, {"Peak Height", "0.001"},
        {"Scale Color", "16711680"}, {"Curve Color", "255"}, {"Mark Color", "8388736"},
        {"Peak Color", "8388863"}, {"Valley Color", "32768"}, {"Peak Enable", "True"},
        {"Valley Enable", "True"}, {"Peak Detail Enable", "False"}, {"Valley Detail Enable", "False"},
        {"Grid Enable", "True"}, {"Smooth Enable", "True"},
    };
    // One loop checks all keys, so the trace names the key in any failure.
    for (const Key &k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(settings.ReadSetting(QString::fromLatin1(kWlsSection), QLatin1String(k.key)), QLatin1String(k.text));
    }
}

TEST(WlsSettings, ConversionsOfStoredTexts)
{
    using Read = double (*)(const WlsSettings &);
    // Each case stores one text under one key and reads one field back through a function pointer.
    // The stored text must come back unchanged, so loading converts the text without rewriting it.
    struct Case { const char *key, *text; Read read; double expected; };
    // The start wavelength keeps its fraction. The end wavelength, the energy top and the interval
    // are rounded half to even: 800.6 gives 801, 800.5 gives 800, 1234.5 gives 1234, 1235.5 gives
    // 1236 and 2.5 gives 2.
    const Case cases[] = {
        {"Start WaveLength", "350.6", [](const WlsSettings &s) { return s.StartWL; }, 350.6},
        {"End WaveLength", "800.6", [](const WlsSettings &s) { return s.EndWL; }, 801.0},
        {"End WaveLength", "800.5", [](const WlsSettings &s) { return s.EndWL; }, 800.0},
        {"Energy Top", "1234.5", [](const WlsSettings &s) { return double(s.EnergyTop); }, 1234},
        {"Energy Top", "1235.5", [](const WlsSettings &s) { return double(s.EnergyTop); }, 1236},
        {"Interval WaveLength", "2.5", [](const WlsSettings &s) { return double(s.IntervalWL); }, 2},
        {"Peak Height", "0.05", [](const WlsSettings &s) { return s.marks.PeakHeight; }, 0.05},
        {"Peak Height", "abc", [](const WlsSettings &s) { return s.marks.PeakHeight; }, 0.001}, // unconvertible: the default
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.text);
        // A fresh folder for each case, so no earlier case's key can be read.
        QTemporaryDir dir;
        Settings settings(dir.filePath("config.ini"));
        settings.WriteSetting(QString::fromLatin1(kWlsSection), QLatin1String(c.key), QLatin1String(c.text));
        WlsSettings s;
        LoadWlsSettings(settings, s);
        EXPECT_DOUBLE_EQ(c.read(s), c.expected);
        EXPECT_EQ(settings.ReadSetting(QString::fromLatin1(kWlsSection), QLatin1String(c.key)), QLatin1String(c.text));
    }
}

TEST(WlsSettings, ReversedPairsAreReadInOrder)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    const QString sec = QString::fromLatin1(kWlsSection);
    // Start above end and abs bottom above abs top: the loader swaps each pair, so the lower value
    // lands in the start or bottom field.
    settings.WriteSetting(sec, QStringLiteral("Start WaveLength"), QStringLiteral("900"));
    settings.WriteSetting(sec, QStringLiteral("End WaveLength"), QStringLiteral("400"));
    settings.WriteSetting(sec, QStringLiteral("Abs Bottom"), QStringLiteral("2"));
    settings.WriteSetting(sec, QStringLiteral("Abs Top"), QStringLiteral("1"));
    WlsSettings s;
    LoadWlsSettings(settings, s);
    EXPECT_EQ(s.StartWL, 400.0);
    EXPECT_EQ(s.EndWL, 900.0);
    EXPECT_EQ(s.AbsBottom, 1.0);
    EXPECT_EQ(s.AbsTop, 2.0);
}

// Under a decimal-comma locale numbers are read in either form; defaults are written in the C form.
TEST(WlsSettings, NumbersInEitherFormAndDefaultsInTheCForm)
{
    // The default locale is German for this test, so a decimal comma is the locale's own form.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    const QString sec = QString::fromLatin1(kWlsSection);
    settings.WriteSetting(sec, QStringLiteral("Start WaveLength"), QStringLiteral("350,5"));
    settings.WriteSetting(sec, QStringLiteral("End WaveLength"), QStringLiteral("800,5"));
    settings.WriteSetting(sec, QStringLiteral("Abs Top"), QStringLiteral("2.5")); // the C form too
    WlsSettings s;
    LoadWlsSettings(settings, s);
    EXPECT_EQ(s.StartWL, 350.5);
    EXPECT_EQ(s.EndWL, 800.0); // a whole number, halves to even
    EXPECT_EQ(s.AbsTop, 2.5);
    // The peak height is absent from the file, so its default is written back, with a point even
    // though the locale uses a comma.
    EXPECT_EQ(settings.ReadSetting(sec, QStringLiteral("Peak Height")), "0.001");
}

TEST(WlsPhotometry, SmoothingOnAndOff)
{
    // Reference 10000 over dark 0: the sample energy / 100 is the transmittance.
    const std::vector<int32_t> sample = {0, 0, 1600, 0, 0};
    // Light only at the middle point; the reference and dark are the same at all five points.
    const std::vector<int32_t> ref(5, 10000), dark(5, 0);
    // Smoothing off: 0 %T gives an absorbance of 3 rather than infinity, and 1600 over 10000 gives
    // 16 %T.
    const PhotometricArrays off = ComputePhotometry(sample, ref, dark, false);
    EXPECT_EQ(off.trans, (std::vector<double>{0, 0, 16, 0, 0}));
    EXPECT_EQ(off.abs[0], 3.0);
    EXPECT_NEAR(off.abs[2], -std::log10(0.16), 1e-12);
    // Smoothing on spreads the middle point over its neighbours, so it falls from 16 to 6 %T, that
    // is 96 / 16. The absorbance is taken from the smoothed value.
    const PhotometricArrays on = ComputePhotometry(sample, ref, dark, true);
    EXPECT_NEAR(on.trans[2], 96.0 / 16, 1e-12);
    EXPECT_NEAR(on.abs[2], -std::log10(0.06), 1e-12);
    // Three points with smoothing on: point 0 from all three, (6 x 11 + 3 x 22 + 2 x 33) / 11
    // = 18 %T, and its absorbance from that; the other two unsmoothed.
    const PhotometricArrays three = ComputePhotometry({1100, 2200, 3300}, {10000, 10000, 10000}, {0, 0, 0}, true);
    ASSERT_EQ(three.trans.size(), 3u);
    EXPECT_NEAR(three.trans[0], 18.0, 1e-12);
    EXPECT_NEAR(three.trans[1], 22.0, 1e-12);
    EXPECT_NEAR(three.trans[2], 33.0, 1e-12);
    EXPECT_NEAR(three.abs[0], -std::log10(0.18), 1e-12);
    EXPECT_NEAR(three.abs[2], -std::log10(0.33), 1e-12);
}

TEST(WlsFile, RoundTripKeepsEveryField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.wls");
    const WlsScan scan = MakeTestScan(7);
    ASSERT_TRUE(WriteWlsScan(path, scan));
    // The file is a 184-byte header plus 24 bytes per record, so seven records make 184 + 168 =
    // 352 bytes.
    EXPECT_EQ(QFile(path).size(), 184 + 24 * 7);
    WlsScan back;
    ASSERT_TRUE(ReadWlsScan(path, back));
    EXPECT_EQ(back.param.StartWL, scan.param.StartWL);
    EXPECT_EQ(back.param.EndWL, scan.param.EndWL);
    EXPECT_EQ(back.param.AbsTop, scan.param.AbsTop);
    EXPECT_EQ(back.param.TransBottom, scan.param.TransBottom);
    EXPECT_EQ(back.param.EnergyTop, scan.param.EnergyTop);
    EXPECT_EQ(back.param.Energy_Lamp, scan.param.Energy_Lamp);
    EXPECT_EQ(back.param.IntervalWL, scan.param.IntervalWL);
    // The count read back equals the number of records written.
    EXPECT_EQ(back.param.RecordNo, 7);
    EXPECT_EQ(back.param.DisplayMode, scan.param.DisplayMode);
    ASSERT_EQ(back.records.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.records[i].SampleEnergy, scan.records[i].SampleEnergy);
        EXPECT_EQ(back.records[i].ReferenceEnergy, scan.records[i].ReferenceEnergy);
        EXPECT_EQ(back.records[i].DarkEnergy, scan.records[i].DarkEnergy);
        EXPECT_EQ(back.records[i].WaveLength, scan.records[i].WaveLength);
        EXPECT_EQ(back.records[i].Gain, scan.records[i].Gain);
    }
    // The header bytes other programs rely on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Fixed values at offsets 0, 20 and 100 of the header; the open-error test below shows that
    // reading checks these same places.
    EXPECT_EQ(bytes.left(4), QByteArray("\x03\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(20, 16), QByteArray("Vaxon           "));
    EXPECT_EQ(bytes.mid(100, 4), QByteArray("\x78\x56\x34\x12", 4));
}

TEST(WlsFile, EachOpenErrorLeavesTheScanUntouched)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.wls");
    ASSERT_TRUE(WriteWlsScan(good, MakeTestScan(3)));
    // The bytes of a valid three-record file, from which each broken case is cut or patched.
    const QByteArray bytes = ReadAll(good);

    struct Case { const char *name; QByteArray content; };
    // Each case breaks one check: a header shorter than 184 bytes, a changed value at offset 0, 20
    // or 100, one byte missing from the last record, or a record count at offset 104 + 72 = 176
    // that is negative or above 10001.
    const Case cases[] = {
        {"short header", bytes.left(150)},
        {"wrong type", Patched(bytes, 0, Int32Bytes(12))},
        {"wrong author", Patched(bytes, 20, QByteArray("Other           "))},
        {"wrong magic", Patched(bytes, 100, Int32Bytes(0x12345679))},
        {"missing record", bytes.left(bytes.size() - 1)},
        {"negative count", Patched(bytes, 104 + 72, Int32Bytes(-1))},
        {"count above 10001", Patched(bytes, 104 + 72, Int32Bytes(10002))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".wls");
        WriteAll(path, c.content);
        // The target holds two records beforehand. After each refusal it must still hold them with
        // a count of 2, so a refused read leaves the scan as it was.
        WlsScan scan = MakeTestScan(2);
        EXPECT_FALSE(ReadWlsScan(path, scan));
        EXPECT_EQ(scan.records.size(), 2u);
        EXPECT_EQ(scan.param.RecordNo, 2);
    }
    // A missing file and an empty path are refused as well.
    WlsScan scan;
    EXPECT_FALSE(ReadWlsScan(dir.filePath("none.wls"), scan));
    EXPECT_FALSE(ReadWlsScan(QString(), scan));

    // A file with no records opens as an empty spectrum.
    const QString empty = dir.filePath("empty.wls");
    // Zero records write only the 184-byte header, and reading that header succeeds with no
    // records.
    ASSERT_TRUE(WriteWlsScan(empty, MakeTestScan(0)));
    EXPECT_EQ(QFile(empty).size(), 184);
    ASSERT_TRUE(ReadWlsScan(empty, scan));
    EXPECT_TRUE(scan.records.empty());
}

TEST(WlsFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.wls");
    ASSERT_TRUE(WriteWlsScan(path, MakeTestScan(3)));
    const QByteArray before = ReadAll(path);
    // Writing into a folder that does not exist fails.
    EXPECT_FALSE(WriteWlsScan(dir.filePath("no/such/folder/scan.wls"), MakeTestScan(3)));
    WlsScan tooMany = MakeTestScan(1);
    // One record over kMaxSpectrumPoints makes the write refuse, and the existing file keeps its
    // bytes.
    tooMany.records.resize(kMaxSpectrumPoints + 1);
    EXPECT_FALSE(WriteWlsScan(path, tooMany));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(ProcessedSpectrumFile, ReadsItsOwnTypeWithinThePointLimitUpToItsLastWholeRecord)
{
    QTemporaryDir dir;
    ProcessedSpectrum written;
    written.param = MakeTestScan(0).param;
    // The processed format's own interval constant, which reads back as 10 below.
    written.param.IntervalWL = WlsFile2Format::kIntervalWL;
    for (int i = 0; i < 3; ++i)
        written.records.push_back({10.0 * (i + 1), 1.0 - i * 0.5, 500.0 + i});
    written.param.RecordNo = 3;
    const QString path = dir.filePath("result.wls");
    ASSERT_TRUE(WlsFile2WriteAll(path, written));

    ProcessedSpectrum back;
    ASSERT_TRUE(ReadProcessedSpectrumPrefix(path, back));
    EXPECT_EQ(back.param.RecordNo, 3);
    EXPECT_EQ(back.param.IntervalWL, 10);
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[2].Trans, 30.0);
    EXPECT_EQ(back.records[2].Abs, 0.0);
    EXPECT_EQ(back.records[2].WaveLength, 502.0);

    // A file that ends early gives the records that lie whole in it.
    WriteAll(dir.filePath("short.wls"), ReadAll(path).chopped(1));
    ProcessedSpectrum cut;
    ASSERT_TRUE(ReadProcessedSpectrumPrefix(dir.filePath("short.wls"), cut));
    EXPECT_EQ(cut.param.RecordNo, 3);
    ASSERT_EQ(cut.records.size(), 2u);
    EXPECT_EQ(cut.records[1].WaveLength, 501.0);

    // A count beyond the window's limit is refused even when every record is there, as is a
    // wavelength-scan file and no path.
    ProcessedSpectrum tooMany = written;
    tooMany.records.resize(kMaxSpectrumPoints + 1);
    tooMany.param.RecordNo = kMaxSpectrumPoints + 1;
    // The writer accepts the oversized count; only the reader refuses it.
    ASSERT_TRUE(WlsFile2WriteAll(dir.filePath("many.wls"), tooMany));
    const QString scan = dir.filePath("scan.wls");
    ASSERT_TRUE(WriteWlsScan(scan, MakeTestScan(3)));
    // Each refusal leaves back holding the three records of the earlier read.
    for (const QString &refused : {dir.filePath("many.wls"), scan, QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(ReadProcessedSpectrumPrefix(refused, back));
        EXPECT_EQ(back.records.size(), 3u);
    }
    // In turn, the scan reader refuses a processed file.
    WlsScan notAScan;
    EXPECT_FALSE(ReadWlsScan(path, notAScan));
}

} // namespace
} // namespace halvex
