/*
 * Checks the functions that load and write the spectrum display sections of the ini file:
 * smoothing, dev, the "Caculate" section and the compare section. Each test gets a fresh Settings
 * object on a config.ini in a temporary directory. On an empty file, a Load call writes every
 * default in a fixed key order, which SectionLines and SectionKeys read straight from the file. A
 * Write followed by a Load round-trips the values. Text that cannot be parsed loads as the
 * built-in default and is left in the file. DataTableEnable comes back true after every load,
 * whatever the file stores.
 */
#include "app/Settings.h"
#include "processing/CaculateSettings.h"
#include "processing/CompareSettings.h"
#include "processing/SpectrumDisplaySettings.h"
#include "IniSectionLines.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Turns one pipe-separated Latin-1 literal into a list of entries, so a whole section can be
// written as a single string. A trailing pipe would add an empty last entry, so the joined pieces
// below place their pipes between entries only.
QStringList Split(const char *text) { return QString::fromLatin1(text).split(QLatin1Char('|')); }

// The members are built in declaration order, and each uses the one before it. m_path needs m_dir
// to already exist, and m_settings needs m_path, so reordering these fields would break the
// fixture.
class ProcessingSettings : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("config.ini"));
    Settings m_settings{m_path};
};

TEST_F(ProcessingSettings, FreshSmoothAndDevSectionsGetTheirDefaultsInReadOrder)
{
    SpectrumDisplaySettings smooth;
    LoadSmoothSettings(m_settings, smooth);
    SpectrumDisplaySettings dev;
    QString source = QStringLiteral("stale");
    // source starts as non-empty text so the test can show that the load overwrites it with the
    // empty "File name" value (checked at the end).
    LoadDevSettings(m_settings, dev, source);

    // The two sections share this prefix. The dev section also has "File name=" between "End
    // Wavelength" and "Result Color". Neither default section holds a "Data Table Enable" line,
    // yet the load sets DataTableEnable to true.
    const char *common = "Display Mode=1|Abs Top=1|Abs Bottom=0|Trans Top=100|Trans Bottom=0|Start Wavelength=190|"
                         "End Wavelength=1100|";
    const char *colours = "Result Color=33023|Scale Color=16711680|Curve Color=255|Mark Color=8388736|"
                          "Peak Color=8388863|Valley Color=32768|Peak Enable=True|Valley Enable=True|"
                          "Peak Detail Enable=True|Valley Detail Enable=False|Grid Enable=True|Peak Height=0.01";
    EXPECT_EQ(SectionLines(m_path, kSmoothSection), Split((std::string(common) + colours).c_str()));
    EXPECT_EQ(SectionLines(m_path, kDevSection), Split((std::string(common) + "File name=|" + colours).c_str()));

    // Both loads must produce the same defaults. The loop checks one sample field from each group:
    // mode, range, colour and mark flags.
    for (const SpectrumDisplaySettings *s : {&smooth, &dev}) {
        EXPECT_EQ(s->DisplayMode, 1);
        EXPECT_EQ(s->AbsTop, 1.0);
        EXPECT_EQ(s->EndWL, 1100.0);
        EXPECT_EQ(s->ResultColor, 33023);
        EXPECT_TRUE(s->marks.PeakDetailEnable);
        EXPECT_FALSE(s->marks.ValleyDetailEnable);
        EXPECT_TRUE(s->DataTableEnable);
    }
    EXPECT_EQ(smooth.marks.PeakHeight, 0.01);
    EXPECT_EQ(dev.marks.PeakHeight, 0.01);
    EXPECT_TRUE(source.isEmpty());
}

// One struct is written into both sections. The two key lists differ only in whether "Curve Color"
// or "Result Color" comes first. Neither write stores "Peak Height" or "File name", and both end
// with "Data Table Enable".
TEST_F(ProcessingSettings, OptionsWriteOrdersCurveAndResultColourBySection)
{
    SpectrumDisplaySettings s;
    WriteSmoothSettings(m_settings, s);
    WriteDevSettings(m_settings, s);
    const char *head = "Display Mode|Abs Top|Abs Bottom|Trans Top|Trans Bottom|Start Wavelength|End Wavelength|";
    const char *tail = "|Scale Color|Mark Color|Peak Color|Valley Color|Peak Enable|Valley Enable|Peak Detail Enable|"
                       "Valley Detail Enable|Grid Enable|Data Table Enable";
    EXPECT_EQ(SectionKeys(m_path, kSmoothSection), Split((std::string(head) + "Curve Color|Result Color" + tail).c_str()));
    EXPECT_EQ(SectionKeys(m_path, kDevSection), Split((std::string(head) + "Result Color|Curve Color" + tail).c_str()));
}

TEST_F(ProcessingSettings, DisplaySettingsRoundTripAsStoredAndBadTextsGiveTheDefaults)
{
    SpectrumDisplaySettings written;
    // Every field gets a value different from its default and from the other fields, so a load
    // that swapped or skipped a field would fail one of the tuple checks.
    written.DisplayMode = 2;
    written.AbsTop = -0.5; // reversed pairs are kept as stored
    written.AbsBottom = 2.25;
    written.TransTop = 150;
    written.TransBottom = -1;
    written.StartWL = 900.5;
    written.EndWL = 200;
    written.ResultColor = 1;
    written.marks.ScaleColor = 2;
    written.marks.CurveColor = 3;
    written.marks.MarkColor = 4;
    written.marks.PeakColor = 5;
    written.marks.ValleyColor = 6;
    written.marks.ValleyEnable = written.marks.GridEnable = true;
    written.DataTableEnable = false;
    WriteDevSettings(m_settings, written);
    // The file name and peak height go through their own keys because WriteDevSettings does not
    // write them, as the key list in the test above shows.
    m_settings.write(DevFileNameKey, QStringLiteral("/data/a b.wls"));
    m_settings.write(DevSettingKeys.marks.PeakHeight, 0.25);

    SpectrumDisplaySettings read;
    QString source;
    LoadDevSettings(m_settings, read, source);
    written.DataTableEnable = true; // every load shows the pane
    // Comparing std::tie tuples checks a whole group at once, and a failure prints every member of
    // both sides.
    EXPECT_EQ(std::tie(read.DisplayMode, read.AbsTop, read.AbsBottom, read.TransTop, read.TransBottom, read.StartWL, read.EndWL),
              std::tie(written.DisplayMode, written.AbsTop, written.AbsBottom, written.TransTop, written.TransBottom,
                       written.StartWL, written.EndWL));
    const CurveMarkSettings &r = read.marks, &w = written.marks;
    EXPECT_EQ(std::tie(read.ResultColor, r.ScaleColor, r.CurveColor, r.MarkColor, r.PeakColor, r.ValleyColor),
              std::tie(written.ResultColor, w.ScaleColor, w.CurveColor, w.MarkColor, w.PeakColor, w.ValleyColor));
    EXPECT_EQ(std::tie(r.PeakEnable, r.ValleyEnable, r.PeakDetailEnable, r.ValleyDetailEnable, r.GridEnable,
                       read.DataTableEnable),
              std::tie(w.PeakEnable, w.ValleyEnable, w.PeakDetailEnable, w.ValleyDetailEnable, w.GridEnable,
                       written.DataTableEnable));
    EXPECT_EQ(source, QStringLiteral("/data/a b.wls"));
    EXPECT_EQ(read.marks.PeakHeight, 0.25);

    // A display mode beyond 16 bits and a word for a number give the built-in values and leave
    // the file alone.
    m_settings.WriteSetting(QLatin1String(kSmoothSection), QStringLiteral("Display Mode"), QStringLiteral("70000"));
    m_settings.WriteSetting(QLatin1String(kSmoothSection), QStringLiteral("Abs Top"), QStringLiteral("high"));
    SpectrumDisplaySettings smooth;
    LoadSmoothSettings(m_settings, smooth);
    EXPECT_EQ(smooth.DisplayMode, 1);
    EXPECT_EQ(smooth.AbsTop, 1.0);
    // Reading the raw text back shows the load fell back to the defaults in memory only and did
    // not rewrite either entry.
    EXPECT_EQ(m_settings.ReadSetting(QLatin1String(kSmoothSection), QStringLiteral("Display Mode")), QStringLiteral("70000"));
    EXPECT_EQ(m_settings.ReadSetting(QLatin1String(kSmoothSection), QStringLiteral("Abs Top")), QStringLiteral("high"));
}

// This section stores two file-name and two curve-colour slots, numbered 0 and 1. The arrays have
// a third slot that is never read or written.
TEST_F(ProcessingSettings, CaculateSectionDefaultsOrderAndRoundTrip)
{
    CaculateSettings s;
    double peak = 0;
    // peak receives the section's peak height, which is stored as "Peak Height", the last key in
    // the default layout.
    LoadCaculateSettings(m_settings, s, peak);
    EXPECT_EQ(SectionLines(m_path, kCaculateSection),
              Split("Display Mode=1|Abs Top=1|Abs Bottom=0|Trans Top=100|Trans Bottom=0|Start Wavelength=190|"
                    "End Wavelength=1100|File name 0=|File name 1=|Result Color=33023|Curve Color 0=8421631|"
                    "Curve Color 1=8454143|Scale Color=16711680|Mark Color=8388736|Peak Color=8388863|"
                    "Valley Color=32768|Peak Enable=True|Valley Enable=True|Peak Detail Enable=True|"
                    "Valley Detail Enable=False|Grid Enable=True|Peak Height=0.01"));
    EXPECT_TRUE(s.DataTableEnable);
    // The slot past the stored ones keeps its zero and empty initial values after the load.
    EXPECT_EQ(s.CurveColor[2], 0);
    EXPECT_TRUE(s.FileName[2].isEmpty());

    // The third entries are set only to show that the write ignores them; the read at the end gets
    // 0 and an empty name there.
    s.FileName = {QStringLiteral("/x/one.wls"), QStringLiteral("/x/two.wls"), QStringLiteral("never stored")};
    s.CurveColor = {7, 8, 9};
    s.DisplayMode = 2;
    s.StartWL = 1000.5;
    s.EndWL = 300;
    s.DataTableEnable = false;
    WriteCaculateSettings(m_settings, s);
    // The write appends "Data Table Enable" after the default keys and stores false as the text
    // "False". The load that follows still gives true.
    EXPECT_EQ(SectionKeys(m_path, kCaculateSection).last(), QStringLiteral("Data Table Enable"));
    EXPECT_EQ(m_settings.ReadSetting(QLatin1String(kCaculateSection), QStringLiteral("Data Table Enable")), QStringLiteral("False"));

    CaculateSettings read;
    LoadCaculateSettings(m_settings, read, peak);
    EXPECT_EQ(read.FileName[0], s.FileName[0]);
    EXPECT_EQ(read.FileName[1], s.FileName[1]);
    EXPECT_TRUE(read.FileName[2].isEmpty());
    EXPECT_EQ(read.CurveColor, (std::array<int32_t, 3>{7, 8, 0}));
    EXPECT_EQ(read.DisplayMode, 2);
    EXPECT_EQ(read.StartWL, 1000.5);
    EXPECT_EQ(read.EndWL, 300.0);
    EXPECT_TRUE(read.DataTableEnable);
}

// Each stored slot, counted by kCompareSlots, gets a "File name k" key and then a "Curve Color k"
// key. After them come only "Scale Color" and "Grid Enable", with no peak, valley or data-table
// keys.
TEST_F(ProcessingSettings, CompareSectionDefaultsOrderAndRoundTrip)
{
    CompareSettings s;
    LoadCompareSettings(m_settings, s);
    QStringList expected = Split("Display Mode=1|Abs Top=1|Abs Bottom=0|Trans Top=100|Trans Bottom=0|"
                                 "Start Wavelength=190|End Wavelength=1100");
    for (int k = 0; k < kCompareSlots; ++k)
        expected << QStringLiteral("File name %1=").arg(k);
    // Default curve colours by slot, in the order the load writes them. The loop reads one entry
    // per stored slot.
    const char *colours[] = {"8421631",  "8454143", "8454016", "8454143",  "33023",
                             "16744703", "8388736", "32768",   "8388863",  "16744448"};
    for (int k = 0; k < kCompareSlots; ++k)
        expected << QStringLiteral("Curve Color %1=%2").arg(k).arg(QLatin1String(colours[k]));
    expected << QStringLiteral("Scale Color=16711680") << QStringLiteral("Grid Enable=True");
    EXPECT_EQ(SectionLines(m_path, kCompareSection), expected);
    EXPECT_EQ(s.CurveColor[4], 33023);
    // Index 10 lies past the stored slots, so it keeps its zero initial value.
    EXPECT_EQ(s.CurveColor[10], 0);

    s.FileName[0] = QStringLiteral("/s/a.wls");
    s.FileName[7] = QStringLiteral("/s/b.wls");
    s.FileName[10] = QStringLiteral("never stored");
    s.CurveColor[9] = 123;
    s.TransTop = 5;
    s.TransBottom = 80;
    s.GridEnable = false;
    WriteCompareSettings(m_settings, s);
    // LineKeys drops the values from the expected lines, so this checks that the write keeps the
    // same key order the default load produced.
    EXPECT_EQ(SectionKeys(m_path, kCompareSection), LineKeys(expected));

    CompareSettings read;
    LoadCompareSettings(m_settings, read);
    // The unstored slot is cleared in the expectation before whole arrays are compared, because
    // the load never fills it.
    s.FileName[10].clear();
    EXPECT_EQ(read.FileName, s.FileName);
    EXPECT_EQ(read.CurveColor, s.CurveColor);
    EXPECT_EQ(read.TransTop, 5.0);
    EXPECT_EQ(read.TransBottom, 80.0);
    EXPECT_FALSE(read.GridEnable);
}

} // namespace
} // namespace halvex
