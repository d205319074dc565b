/*
 * Checks the photometry rules that need no window: result formatting, exported formula text, the
 * Multi and DNA settings sections, the wavelength sort, the box checks and the byte layout of both
 * document file kinds. Each test builds a MultiSetup or DnaSetup by hand, passes it through one
 * free function and compares the result with literal text or bytes. ScopedLocale switches the
 * locale wherever separators matter. The file tests write with the Write functions, rebuild the
 * expected bytes with ByteBuilder and read back with the Read functions; every refused read here
 * leaves the setup and the records as they were.
 */
#include "app/Settings.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/photometry/MultiRules.h"
#include "documents/photometry/MultiSetup.h"
#include "../datafiles/ByteBuilder.h"
#include "IniSectionLines.h"
#include "TestLocale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(FormatResultValue, PrecisionBySize)
{
    // "standard" is the expected text under the pattern "0.000", and "high" under "0.0000".
    struct Case { double value; const char *standard, *high; };
    // For positive values the decimals follow size: above 999.95 one, above 99.995 two, above
    // 9.9995 three. Smaller values and negatives use the pattern's decimals, so 9.9995 gives
    // "10.000" with three but "9.9995" with four, and -1234.5 gets three or four.
    const Case cases[] = {
        {1234.56, "1234.6", "1234.6"},
        {999.95, "999.95", "999.95"}, // not above 999.95
        {999.951, "1000.0", "1000.0"},
        {123.456, "123.46", "123.46"},
        {99.995, "99.995", "99.995"},
        {12.3456, "12.346", "12.346"},
        {9.9995, "10.000", "9.9995"},
        {1.23456, "1.235", "1.2346"},
        {-0.0001, "0.000", "-0.0001"}, // never "-0.000"
        {-1234.5, "-1234.500", "-1234.5000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatResultValue(c.value, QStringLiteral("0.000")), QLatin1String(c.standard));
        EXPECT_EQ(FormatResultValue(c.value, QStringLiteral("0.0000")), QLatin1String(c.high));
    }
    // The separator follows the current locale: 123.456 becomes "123,46" under German.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatResultValue(123.456, QStringLiteral("0.000")), QStringLiteral("123,46"));
}

TEST(ExportFormulas, MultiTermsCarryTheirSignsAndDnaFactorsTheirShortestForm)
{
    MultiSetup multi;
    // An untouched MultiSetup yields this error text instead of a formula.
    EXPECT_EQ(MultiFormulaLine(multi), "Error Wavelength and Error Wavelength Coefficient!");
    multi.MULTI_WorkWLNo = 3;
    multi.WorkWaveLength = {546, 600, 700.25};
    multi.WorkParameter = {1, -0.5, 0};
    // Coefficients get three decimals and their own sign, and wavelengths get one (700.25 shows as
    // 700.3). With true, each term is written as "+" followed by the signed coefficient in
    // parentheses, e.g. "+(-0.500)".
    EXPECT_EQ(MultiFormulaLine(multi),
              QString::fromUtf8("Result = +1.000×Abs(546.0nm)-0.500×Abs(600.0nm)+0.000×Abs(700.3nm)"));
    EXPECT_EQ(MultiFormulaTerms(multi, true).join('|'),
              QString::fromUtf8("+(1.000)×Abs(546.0nm)|+(-0.500)×Abs(600.0nm)|+(0.000)×Abs(700.3nm)"));

    DnaSetup dna;
    dna.AnalysisWaveLength = {260, 280, 320, 0};
    dna.DNA_F1 = 62.9, dna.DNA_F2 = 36, dna.DNA_F3 = 1552, dna.DNA_F4 = 757.3;
    // DNA factors appear in their shortest form (36 and 1552, not 36.000). Each line subtracts the
    // reference absorbance from both analysis ones, and the fourth slot's 0 appears nowhere.
    EXPECT_EQ(DnaFormulaLines(dna, false),
              (QStringList{QString::fromUtf8("Conc.(DNA) = [Abs(260.0nm)-Abs(320.0nm)]×62.9-[Abs(280.0nm)-Abs(320.0nm)]×36"),
                           QString::fromUtf8("Conc.(Protein) = [Abs(280.0nm)-Abs(320.0nm)]×1552-[Abs(260.0nm)-Abs(320.0nm)]×757.3"),
                           "Radio = [Abs(260.0nm)-Abs(320.0nm)]/[Abs(280.0nm)-Abs(320.0nm)]"}));
    // With true, each factor is wrapped in parentheses.
    EXPECT_EQ(DnaFormulaLines(dna, true)[1],
              QString::fromUtf8("Conc.(Protein) = [Abs(280.0nm)-Abs(320.0nm)]×(1552)-[Abs(260.0nm)-Abs(320.0nm)]×(757.3)"));
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Under German, both factors and wavelengths take the comma.
    EXPECT_TRUE(DnaFormulaLines(dna, false)[0].endsWith(QString::fromUtf8("×62,9-[Abs(280,0nm)-Abs(320,0nm)]×36")));
}

TEST(MultiSettings, FreshSectionIsWrittenInKeyOrder)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    MultiSetup s;
    // The empty temporary directory has no section, so loading fills in the defaults and writes
    // them, as the SectionLines check below shows.
    LoadMultiSettings(settings, s);
    EXPECT_EQ(s.MULTI_WorkWLNo, 3);
    EXPECT_EQ(s.WorkWaveLength[0], 700.0);
    EXPECT_EQ(s.WorkWaveLength[1], 600.0);
    EXPECT_EQ(s.WorkWaveLength[14], 500.0);
    // The setup has 16 slots but there are only 15 keys, so index 15 keeps its zero.
    EXPECT_EQ(s.WorkWaveLength[15], 0.0); // no key
    EXPECT_EQ(s.WorkParameter[14], 1.0);

    QStringList expected{QStringLiteral("WaveLength No=3")};
    for (int k = 1; k <= 15; ++k) {
        // Defaults are 700 for slot 1, 600 for slot 2 and 500 for every other slot, each with
        // coefficient 1; the count line comes first.
        const int wl = k == 1 ? 700 : k == 2 ? 600 : 500;
        expected << QStringLiteral("WaveLength %1=%2").arg(k).arg(wl) << QStringLiteral("Parameter %1=1").arg(k);
    }
    EXPECT_EQ(SectionLines(settings.path(), kMultiSection), expected);
}

TEST(MultiSettings, StoredCountIsLimitedToTheSlots)
{
    struct Case { const char *stored; int32_t count; };
    // "16" is cut to the 15 slots, negatives become 0, "2.5" loses its fraction to give 2, and a
    // word falls back to the default 3.
    const Case cases[] = {{"5", 5}, {"16", 15}, {"-1", 0}, {"0", 0}, {"2.5", 2}, {"abc", 3}}; // a word: the default
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        QTemporaryDir dir;
        Settings settings(dir.filePath("config.ini"));
        settings.WriteSetting(QString::fromLatin1(kMultiSection), QStringLiteral("WaveLength No"), QLatin1String(c.stored));
        MultiSetup s;
        LoadMultiSettings(settings, s);
        EXPECT_EQ(s.MULTI_WorkWLNo, c.count);
    }
}

TEST(DnaSettings, FreshSectionIsWrittenInKeyOrder)
{
    // Even under German the section is written with dots ("62.9"), so config.ini reads the same in
    // every locale.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    DnaSetup s;
    LoadDnaSettings(settings, s);
    EXPECT_EQ(s.AnalysisWaveLength, (std::array<double, 4>{260, 280, 320, 0}));
    EXPECT_EQ(s.DNA_F1, 62.9);
    EXPECT_EQ(s.DNA_F4, 757.3);
    EXPECT_EQ(s.DNA_Option, 1.0);
    const QStringList expected{"F1=62.9", "F2=36", "F3=1552", "F4=757.3", "WaveLength 1=260",
                               "WaveLength 2=280", "WaveLength Reference=320", "Item Option=1"};
    EXPECT_EQ(SectionLines(settings.path(), kDnaSection), expected);
}

TEST(MultiRules, SortKeepsCoefficientsWithTheirWavelengths)
{
    struct Case {
        const char *name;
        int count;
        std::vector<double> wl, coef, sortedWl, sortedCoef;
    };
    // The sort is descending and stable: the two 500s keep their coefficients in order, 1 then 3.
    // Only the first count rows move, so with count 2 the 900 at index 2 stays where it is.
    const Case cases[] = {
        {"three rows", 3, {400, 600, 500, 300}, {1, 2, 3, 4}, {600, 500, 400, 300}, {2, 3, 1, 4}},
        {"equal wavelengths keep their order", 4, {500, 600, 500, 700}, {1, 2, 3, 4}, {700, 600, 500, 500}, {4, 2, 1, 3}},
        {"rows past the count stay", 2, {100, 200, 900}, {1, 2, 3}, {200, 100, 900}, {2, 1, 3}},
        {"one row sorts nothing", 1, {100, 200}, {1, 2}, {100, 200}, {1, 2}},
        {"already descending", 3, {900, 800, 700}, {7, 8, 9}, {900, 800, 700}, {7, 8, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MultiSetup s;
        std::copy(c.wl.begin(), c.wl.end(), s.WorkWaveLength.begin());
        std::copy(c.coef.begin(), c.coef.end(), s.WorkParameter.begin());
        SortWavelengths(s, c.count);
        EXPECT_TRUE(std::equal(c.sortedWl.begin(), c.sortedWl.end(), s.WorkWaveLength.begin()));
        EXPECT_TRUE(std::equal(c.sortedCoef.begin(), c.sortedCoef.end(), s.WorkParameter.begin()));
    }
}

TEST(MultiRules, BoxChecks)
{
    struct Case { const char *typed, *wavelength, *coefficient; };
    // The same text goes through both checks. A wavelength from 190 to 1100 inclusive is rounded
    // to one decimal (300.04 → 300.0); anything else gives 546.0. A coefficient between -99999 and
    // 99999 keeps its typed text; anything else, empty or letters included, gives 1.0.
    const Case cases[] = {
        {"1100", "1100.0", "1100"},
        {"1100.1", "546.0", "1100.1"},
        {"190", "190.0", "190"},
        {"189.9", "546.0", "189.9"},
        {"300.04", "300.0", "300.04"},
        {"2.50", "546.0", "2.50"},
        {"99999", "546.0", "99999"},
        {"-99999", "546.0", "-99999"},
        {"99999.1", "546.0", "1.0"},
        {"-100000", "546.0", "1.0"},
        {"", "546.0", "1.0"},
        {"abc", "546.0", "1.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CheckWorkWavelengthText(QLatin1String(c.typed), 190.0, 1100.0), QLatin1String(c.wavelength));
        EXPECT_EQ(CheckCoefficientText(QLatin1String(c.typed)), QLatin1String(c.coefficient));
    }
}

TEST(DnaRules, WavelengthBoxAndOkCheck)
{
    struct Box { const char *typed, *shown; };
    // The analysis wavelength check clamps to the bounds, and empty text or letters give the lower
    // bound 190.0.
    const Box boxes[] = {{"1200", "1100.0"}, {"100", "190.0"}, {"", "190.0"}, {"abc", "190.0"},
                         {"546", "546.0"}, {"1100", "1100.0"}, {"260.04", "260.0"}};
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.typed);
        EXPECT_EQ(CheckAnalysisWavelengthText(QLatin1String(b.typed), 190.0, 1100.0), QLatin1String(b.shown));
    }

    struct Ok { const char *wl1, *wl2, *ref; bool accepted; };
    // OK needs all three texts to read as numbers that differ as numbers. "260" equals "260.0",
    // and the reference may match neither wavelength.
    const Ok oks[] = {
        {"260.0", "280.0", "320.0", true},
        {"260.0", "260", "320.0", false},
        {"260.0", "280.0", "260", false},
        {"260.0", "280.0", "280.0", false},
        {"260.0", "x", "320.0", false},
        {"260.0", "280.0", "", false},
    };
    for (const Ok &o : oks) {
        SCOPED_TRACE(std::string(o.wl1) + " " + o.wl2 + " " + o.ref);
        const auto read = ReadAnalysisWavelengths(QLatin1String(o.wl1), QLatin1String(o.wl2), QLatin1String(o.ref));
        EXPECT_EQ(read.has_value(), o.accepted);
    }
}

// All sixteen slots are filled, index 15 included, so the tests can see that the file does not
// keep that slot's value.
MultiSetup FiveWavelengths()
{
    MultiSetup s;
    s.MULTI_WorkWLNo = 5;
    for (size_t k = 0; k < 16; ++k) {
        s.WorkWaveLength[k] = 700.0 - 10.0 * double(k);
        s.WorkParameter[k] = 0.5 * double(k);
    }
    return s;
}

TEST(MultiDocumentFile, NewDocumentBytesAndRecordsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.mul");
    const MultiSetup s = FiveWavelengths();
    ASSERT_TRUE(WriteMultiDocumentFile(path, s, {}));

    // Expected bytes: a header with 4, the fifteen wavelengths, a zero in place of slot 16 (which
    // holds 550 here), the fifteen coefficients and another zero, working count 5 and record count
    // 0, 368 bytes in all.
    test::ByteBuilder b;
    b.Header(4);
    for (size_t k = 0; k < 15; ++k)
        b.F64(s.WorkWaveLength[k]);
    b.F64(0.0).At(128, 104);
    for (size_t k = 0; k < 15; ++k)
        b.F64(s.WorkParameter[k]);
    b.F64(0.0).Le32(5).Le32(0).At(368);
    EXPECT_EQ(test::ReadBytes(path), b.Bytes());

    MulFileRecord r;
    for (size_t k = 0; k < 16; ++k)
        r.Abs[k] = 0.1 * double(k + 1);
    r.Result = 12.5;
    r.Name = QString(300, QLatin1Char('n'));
    MulFileRecord second;
    second.Name = QStringLiteral("ABC");
    ASSERT_TRUE(WriteMultiDocumentFile(path, s, {r, second}));
    const QByteArray bytes = test::ReadBytes(path);
    // Each record takes 392 bytes, ending with a 256-byte name at offset 136 that is padded with
    // spaces ("ABC" plus 253 spaces).
    ASSERT_EQ(bytes.size(), 368 + 2 * 392);
    EXPECT_EQ(bytes.mid(368 + 120, 8), QByteArray(8, '\0')); // slot 16 of the absorbances
    EXPECT_EQ(bytes.mid(368 + 392 + 136, 256), QByteArray("ABC") + QByteArray(253, ' '));

    MultiSetup back;
    // Slot 15 holds 42 before reading, to show the reader leaves that slot alone.
    back.WorkWaveLength[15] = 42.0;
    std::vector<MulFileRecord> records;
    ASSERT_TRUE(ReadMultiDocumentFile(path, back, records));
    EXPECT_EQ(back.MULTI_WorkWLNo, 5);
    EXPECT_EQ(back.WorkWaveLength[14], s.WorkWaveLength[14]);
    EXPECT_EQ(back.WorkParameter[14], s.WorkParameter[14]);
    EXPECT_EQ(back.WorkWaveLength[15], 42.0); // kept
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Abs[14], r.Abs[14]);
    EXPECT_EQ(records[0].Abs[15], 0.0);
    EXPECT_EQ(records[0].Result, 12.5);
    EXPECT_EQ(records[0].Name, QString(256, QLatin1Char('n')));
    EXPECT_EQ(records[1].Name, QStringLiteral("ABC"));
}

TEST(MultiDocumentFile, OpenRefusalsChangeNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mul");
    MulFileRecord r;
    r.Name = QStringLiteral("one");
    ASSERT_TRUE(WriteMultiDocumentFile(good, FiveWavelengths(), {r}));
    const QByteArray bytes = test::ReadBytes(good);

    // Copies the good file and overwrites one little-endian 32-bit integer. The working count sits
    // at 104 + 256 = 360 and the record count at 364, the end of the 368-byte block.
    auto withInt = [&](int offset, int32_t value) {
        QByteArray b = bytes;
        qToLittleEndian(value, b.data() + offset);
        return b;
    };
    struct Case { const char *name; QByteArray bytes; };
    // Each case must fail without touching the setup's count, its first wavelength or the record
    // list.
    const Case cases[] = {
        {"working count 16", withInt(104 + 256, 16)},
        {"working count -1", withInt(104 + 256, -1)},
        {"record count -1", withInt(104 + 260, -1)},
        {"record count beyond the file", withInt(104 + 260, 2)},
        {"cut inside the record", bytes.left(bytes.size() - 1)},
        {"cut inside the block", bytes.left(200)},
        {"wrong type", withInt(0, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("bad.mul");
        test::WriteBytes(path, c.bytes);
        MultiSetup s;
        s.MULTI_WorkWLNo = 3;
        s.WorkWaveLength[0] = 123.0;
        std::vector<MulFileRecord> records(1);
        EXPECT_FALSE(ReadMultiDocumentFile(path, s, records));
        EXPECT_EQ(s.MULTI_WorkWLNo, 3);
        EXPECT_EQ(s.WorkWaveLength[0], 123.0);
        EXPECT_EQ(records.size(), 1u);
    }
    MultiSetup s;
    std::vector<MulFileRecord> records;
    EXPECT_FALSE(ReadMultiDocumentFile(dir.filePath("missing.mul"), s, records));
    // 0 and 15 are the accepted edges of the working count.
    for (int32_t count : {0, 15}) {
        test::WriteBytes(dir.filePath("edge.mul"), withInt(104 + 256, count));
        EXPECT_TRUE(ReadMultiDocumentFile(dir.filePath("edge.mul"), s, records));
        EXPECT_EQ(s.MULTI_WorkWLNo, count);
    }
}

TEST(DnaDocumentFile, NewDocumentBytesAndRecordsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.dna");
    DnaSetup s;
    // The fourth wavelength is set to 99 to show that the file stores zero there and that reading
    // leaves the in-memory slot alone.
    s.AnalysisWaveLength = {260, 230, 320, 99};
    s.DNA_F1 = 49.1;
    s.DNA_F2 = 3.48;
    s.DNA_F3 = 183;
    s.DNA_F4 = 75.8;
    s.DNA_Option = 2;
    ASSERT_TRUE(WriteDnaDocumentFile(path, s, {}));

    test::ByteBuilder b;
    // Expected bytes: a header with 5, the four wavelengths (zero for the fourth), the four
    // factors, the mode as a double and record count 0, 180 bytes in all.
    b.Header(5).F64(260).F64(230).F64(320).F64(0).F64(49.1).F64(3.48).F64(183).F64(75.8).F64(2).Le32(0).At(180);
    EXPECT_EQ(test::ReadBytes(path), b.Bytes());

    DnaFileRecord r;
    r.Name = QStringLiteral("calf thymus");
    r.Abs = {0.5, 0.25, 0.01, 7};
    r.DNA = 62.9; // stored values need not match the absorbances
    r.Protein = -12.3;
    r.Ratio = 0.5;
    r.Note = QStringLiteral("diluted");
    ASSERT_TRUE(WriteDnaDocumentFile(path, s, {r}));
    const QByteArray bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 180 + 568);
    // Each record is 568 bytes. The absorbances follow the 256-byte name, and the fourth, at +24,
    // is written as zero although 7 was set.
    EXPECT_EQ(bytes.mid(180 + 256 + 24, 8), QByteArray(8, '\0')); // fourth absorbance

    DnaSetup back;
    back.AnalysisWaveLength[3] = 5;
    std::vector<DnaFileRecord> records;
    ASSERT_TRUE(ReadDnaDocumentFile(path, back, records));
    EXPECT_EQ(back.AnalysisWaveLength, (std::array<double, 4>{260, 230, 320, 5}));
    EXPECT_EQ(back.DNA_F2, 3.48);
    EXPECT_EQ(back.DNA_Option, 2.0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name, r.Name);
    EXPECT_EQ(records[0].Abs, (std::array<double, 4>{0.5, 0.25, 0.01, 0}));
    EXPECT_EQ(records[0].DNA, 62.9);
    EXPECT_EQ(records[0].Protein, -12.3);
    EXPECT_EQ(records[0].Note, r.Note);

    // A short file changes nothing.
    test::WriteBytes(path, bytes.left(bytes.size() - 10));
    DnaSetup untouched;
    EXPECT_FALSE(ReadDnaDocumentFile(path, untouched, records));
    // A refused read leaves the default F1 of 0 and the earlier single record.
    EXPECT_EQ(untouched.DNA_F1, 0.0);
    EXPECT_EQ(records.size(), 1u);
}

} // namespace
} // namespace halvex
