/*
 * Drives the multi-wavelength and DNA/protein documents through their text and spreadsheet exports
 * and checks the written files line by line or cell by cell. Each test opens a document from a
 * file written by the fixture, queues save paths and answers on the scripted dialogs, and calls
 * mmuFileOutputTXT or mmuFileOutputXLS. It then reads the result back: text files through
 * ReadLines, and workbooks through SheetReadBack, which unpacks the archive with the external
 * unzip tool. The dialogs take queued paths in the order the exports run, so each path must be
 * pushed before its export call.
 */
#include "MultiDnaFixture.h"
#include "WaitLimits.h"
#include "TestLocale.h"

#include "datafiles/CodePage.h"
#include "shell/MainStatusBar.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace halvex;

namespace {

// Splits a CRLF-terminated file into its lines. Splitting leaves one empty piece after the final
// CRLF, which removeLast drops, so "a\r\nb\r\n" gives {"a", "b"}. If the file cannot be opened,
// both expectations fail, bytes is empty and the result is an empty list, which callers catch with
// an emptiness or size assertion.
QStringList ReadLines(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Latin-1 maps every byte to one character, so the lines compare directly with the Latin-1
    // literals the expectations are built from.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Prints one member of a zip archive to standard output with the external "unzip -p" and returns
// it as UTF-8. Only the wait limit is checked, so a missing archive or member simply yields
// whatever unzip printed.
QString Unzip(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// A workbook's first sheet read back: cell texts (shared strings resolved) and numbers by address.
struct SheetReadBack {
    // Raw XML of xl/worksheets/sheet1.xml, searched with regular expressions rather than parsed.
    QString xml;
    // Shared-string table in file order, so a cell's t="s" index is a position in this list.
    QStringList strings;

    explicit SheetReadBack(const QString &book)
        : xml(Unzip(book, QStringLiteral("xl/worksheets/sheet1.xml")))
    {
        const QString shared = Unzip(book, QStringLiteral("xl/sharedStrings.xml"));
        // Only plain <si><t>text</t></si> entries match, and only &amp; is unescaped, so the
        // exports under test are relied on to write each string as one plain <t> element without
        // other entities.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>")).globalMatch(shared);
        while (it.hasNext())
            strings << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    [[nodiscard]] QString value(const QString &ref) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v>").arg(ref)).match(xml);
        if (!m.hasMatch())
            return QStringLiteral("<none>");
        return m.captured(1).contains(QStringLiteral("t=\"s\"")) ? strings.value(m.captured(2).toInt()) : m.captured(2);
    }
    // True when any element carries r="ref", so unlike value it also finds cells that hold no <v>.
    [[nodiscard]] bool has(const QString &ref) const { return xml.contains(QStringLiteral("r=\"%1\"").arg(ref)); }
    // Width of the <col> entry covering exactly the given 1-based column (min and max both equal
    // to it), or -1 when there is none. For example, width(18) reads the Result column of an
    // 18-column sheet.
    [[nodiscard]] double width(int column) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(column)).match(xml);
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
};

// Fills all 15 wavelength slots, from 700 nm down in 20 nm steps (k = 14 gives 420 nm), with
// factor 1.0 except -0.5 at k = 1. n only sets how many slots are in use, so n = 2 yields the
// formula +1.000×Abs(700.0nm)-0.500×Abs(680.0nm) seen in the expectations.
MultiSetup Wavelengths(int n)
{
    MultiSetup s;
    s.MULTI_WorkWLNo = n;
    for (size_t k = 0; k < 15; ++k) {
        s.WorkWaveLength[k] = 700.0 - 20.0 * double(k);
        s.WorkParameter[k] = k == 1 ? -0.5 : 1.0;
    }
    return s;
}

// Absorbances run 0.1, 0.2, … up to 1.5 over the 15 slots, so the first two working columns read
// 0.100 and 0.200.
MulFileRecord MulRecord(const QString &name, double result)
{
    MulFileRecord r;
    r.Name = name;
    for (size_t k = 0; k < 15; ++k)
        r.Abs[k] = 0.1 + 0.1 * double(k);
    r.Result = result;
    return r;
}

// Wavelengths 260, 280 and 320 nm with four factors that reappear in the expected formula lines:
// 62.9 and 36 in the DNA line, 1552 and 757.3 in the protein line.
DnaSetup Mode1()
{
    DnaSetup s;
    s.AnalysisWaveLength = {260, 280, 320, 0};
    s.DNA_F1 = 62.9, s.DNA_F2 = 36, s.DNA_F3 = 1552, s.DNA_F4 = 757.3;
    s.DNA_Option = 1;
    return s;
}

// Fixed values whose rounding the tests check: Abs 0.1234 is written as 0.123 in the text export,
// while DNA 12.3456 and Protein -4.5 are kept whole in the spreadsheet.
DnaFileRecord DnaRecord(const QString &name, const QString &note)
{
    DnaFileRecord r;
    r.Name = name;
    r.Abs = {0.1234, 0.5, 0.01, 0};
    r.DNA = 12.3456;
    r.Protein = -4.5;
    r.Ratio = 1.85;
    r.Note = note;
    return r;
}

// Column titles of the DNA text export as written, including its "Radio" title. The text export's
// first title is "No", while the spreadsheet's is "No.".
const QString kDnaHeader = QStringLiteral("No\tName\tAbs(260.0nm)\tAbs(280.0nm)\tAbs(320.0nm)\tDNA(ug/ml)\tProtein(ug/ml)\tRadio\tNote");

} // namespace

// Each case gives the wavelength count, how many of the two records to store, and every expected
// line after the time-stamped title; SCOPED_TRACE labels the cases 22, 1 and 20. The save path
// "multi" has no extension and is read back as multi.txt, while the dialog's suggested path is the
// caption plus ".txt".
TEST_F(MultiDnaTest, MultiTextExportWritesHeadLinesAndRecordsOverTheWorkingWavelengths)
{
    struct Case { int n; int records; std::vector<const char *> lines; }; // lines in Latin-1
    const Case cases[] = {
        {2, 2,
         {"Wavelength No: 2", "Result = +1.000\xd7" "Abs(700.0nm)-0.500\xd7" "Abs(680.0nm)",
          "No.\tName\tAbs(700.0nm)\tAbs(680.0nm)\tResult", "1\ts1\t0.100\t\t0.200\t\t1.500", "2\ts2\t0.100\t\t0.200\t\t123.46"}},
        {0, 1,
         {"Wavelength No: 0", "Error Wavelength and Error Wavelength Coefficient!", "No.\tName\tResult", "1\ts1\t1.500"}},
        {2, 0,
         {"Wavelength No: 2", "Result = +1.000\xd7" "Abs(700.0nm)-0.500\xd7" "Abs(680.0nm)",
          "No.\tName\tAbs(700.0nm)\tAbs(680.0nm)\tResult", "No Multi-Wavelength Record!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n * 10 + c.records);
        auto doc = makeDocument<FrmMulti>(QStringLiteral("m.mul"));
        // Both records are always built, and only the first c.records go into the file, so the
        // cases cover two, one and zero rows.
        const std::vector<MulFileRecord> records = {MulRecord("s1", 1.5), MulRecord("s2", 123.456)};
        doc->mmuOpenFile(writeMul("m.mul", Wavelengths(c.n), {records.begin(), records.begin() + c.records}));
        ASSERT_EQ(doc->MULTI_RecordNo(), c.records);
        // Clearing shown makes index 0 the save dialog of this case's export. The path and a Yes
        // answer are queued for the dialogs that export opens.
        dialogs->shown.clear();
        dialogs->paths.push_back(dir.filePath("multi"));
        dialogs->answers.push_back(CommonDialog::Answer::Yes);
        doc->mmuFileOutputTXT();
        EXPECT_TRUE(dialogs->shown[0].path.endsWith("/m.mul.txt"));
        QStringList lines = ReadLines(dir.filePath("multi.txt"));
        ASSERT_FALSE(lines.isEmpty());
        // The first line carries the caption and a clock time, so only its prefix is checked
        // before it is taken out of the comparison.
        EXPECT_TRUE(lines.takeFirst().startsWith("m.mul  Time:"));
        QStringList expected;
        for (const char *line : c.lines)
            expected << QString::fromLatin1(line);
        EXPECT_EQ(lines, expected);
    }
}

// An empty document is exported first: six lines (title, three formula lines, header and the
// no-record line), and status panel 5 keeps the "7%" set beforehand. After a two-record file is
// opened, the export shows 100% in that panel and leaves the document unmodified.
TEST_F(MultiDnaTest, DnaTextExportWritesFormulaLinesAndStoredValues)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("DNA 1"));
    main->StatusBarPercent(QStringLiteral("7%"));
    dialogs->paths.push_back(dir.filePath("empty.txt"));
    doc->mmuFileOutputTXT();
    QStringList lines = ReadLines(dir.filePath("empty.txt"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("DNA 1  Time:"));
    EXPECT_EQ(lines[4], kDnaHeader);
    EXPECT_EQ(lines[5], "No DNA/Protein Test Record!");
    EXPECT_EQ(main->mainStatus()->panelText(5), "7%");

    doc->mmuOpenFile(writeDna("d.dna", Mode1(), {DnaRecord("a", QString::fromLatin1("n\xe9")), DnaRecord("b", "")}));
    dialogs->paths.push_back(dir.filePath("two.txt"));
    doc->mmuFileOutputTXT();
    lines = ReadLines(dir.filePath("two.txt"));
    ASSERT_EQ(lines.size(), 7);
    // The factors are printed as stored, 62.9 and 36, with the multiplication sign between the
    // bracket and the factor.
    EXPECT_EQ(lines[1], QString::fromLatin1("Conc.(DNA) = [Abs(260.0nm)-Abs(320.0nm)]\xd7" "62.9-[Abs(280.0nm)-Abs(320.0nm)]\xd7" "36"));
    EXPECT_EQ(lines[2], QString::fromLatin1("Conc.(Protein) = [Abs(280.0nm)-Abs(320.0nm)]\xd7" "1552-[Abs(260.0nm)-Abs(320.0nm)]\xd7" "757.3"));
    EXPECT_EQ(lines[3], "Radio = [Abs(260.0nm)-Abs(320.0nm)]/[Abs(280.0nm)-Abs(320.0nm)]");
    EXPECT_EQ(lines[4], kDnaHeader);
    // Abs 0.1234 is written with three decimals, and an empty field follows it. The row holds 13
    // tabs against the header's 8, so it carries empty fields beyond the nine titled ones.
    EXPECT_EQ(lines[5].section('\t', 0, 3), "1\ta\t0.123\t");
    EXPECT_EQ(lines[5].count('\t'), 13);
    // The note is written as held, its non-ASCII Latin-1 character kept byte for byte.
    EXPECT_TRUE(lines[5].endsWith(QString::fromLatin1("\tn\xe9")));
    EXPECT_TRUE(lines[6].startsWith("2\tb\t"));
    EXPECT_TRUE(lines[6].endsWith("\t")); // an empty note
    EXPECT_EQ(main->mainStatus()->panelText(5), "100%");
    EXPECT_FALSE(doc->Modified());
}

// Fifteen working wavelengths give 18 columns (No., Name, 15 absorbances, Result). The three head
// rows therefore merge A1:R1 to A3:R3, the titles sit in row 4 and the records in rows 5 and 6. C4
// is 700 nm, and Q4, the fifteenth column, is 420 nm.
TEST_F(MultiDnaTest, MultiSpreadsheetSpansOneColumnPerWorkingWavelength)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi1"));
    doc->mmuOpenFile(writeMul("m.mul", Wavelengths(15), {MulRecord("s1", 1.5), MulRecord("s2", 2)}));
    // The caption is set again after opening, so the suggested name checked on the dialog is built
    // from "Multi1".
    doc->setWindowTitle(QStringLiteral("Multi1"));
    dialogs->paths.push_back(dir.filePath("full"));
    doc->mmuFileOutputXLS();
    EXPECT_TRUE(dialogs->shown[0].path.endsWith("/Multi1.xlsx"));
    const SheetReadBack full(dir.filePath("full.xlsx"));
    for (const char *merge : {"A1:R1", "A2:R2", "A3:R3"})
        EXPECT_TRUE(full.xml.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    EXPECT_TRUE(full.value("A1").startsWith("Multi1  Time:"));
    EXPECT_EQ(full.value("A2"), "Wavelength No: 15");
    EXPECT_TRUE(full.value("A3").startsWith(QString::fromUtf8("Result = +1.000×Abs(700.0nm)-0.500×Abs(680.0nm)+1.000×")));
    EXPECT_EQ(full.value("C4"), "Abs(700.0nm)");
    EXPECT_EQ(full.value("Q4"), "Abs(420.0nm)");
    EXPECT_EQ(full.value("R4"), "Result");
    EXPECT_EQ(full.value("A5"), "1");
    EXPECT_EQ(full.value("B6"), "s2");
    EXPECT_EQ(full.value("C5").toDouble(), 0.1);
    EXPECT_EQ(full.value("R6"), "2");
    // Nothing lies right of the Result column or below the second record.
    EXPECT_FALSE(full.has("S4"));
    EXPECT_FALSE(full.has("A7"));
    // Column 17 (Q, the last absorbance) is about 14 wide; column 18 (Result) is about 22.
    EXPECT_NEAR(full.width(17), 14, 1);
    EXPECT_NEAR(full.width(18), 22, 1);
    // The spreadsheet export leaves status panel 5 empty, where the text export ends at 100%.
    EXPECT_EQ(main->mainStatus()->panelText(5), "");

    // With no working wavelength and no record, the sheet shrinks to three columns, merged A1:C1.
    // Result is in C4, the error line in A3 and the no-record line in A5, and its styles hold no
    // centred alignment.
    auto none = makeDocument<FrmMulti>(QStringLiteral("m0.mul"));
    none->mmuOpenFile(writeMul("m0.mul", Wavelengths(0), {}));
    dialogs->paths.push_back(dir.filePath("none.xlsx"));
    none->mmuFileOutputXLS();
    const SheetReadBack empty(dir.filePath("none.xlsx"));
    EXPECT_TRUE(empty.xml.contains("<mergeCell ref=\"A1:C1\"/>"));
    EXPECT_EQ(empty.value("A3"), "Error Wavelength and Error Wavelength Coefficient!");
    EXPECT_EQ(empty.value("C4"), "Result");
    EXPECT_EQ(empty.value("A5"), "No Multi-Wavelength Record!");
    EXPECT_NEAR(empty.width(3), 22, 1);
    EXPECT_FALSE(empty.has("D4"));
    EXPECT_FALSE(Unzip(dir.filePath("none.xlsx"), "xl/styles.xml").contains("horizontal=\"center\""));

    // A save path inside a missing folder makes the write fail. The export then reports exactly
    // one message, "Output xls File Error!".
    dialogs->paths.push_back(dir.filePath("no/such/folder/x.xlsx"));
    doc->mmuFileOutputXLS();
    EXPECT_EQ(dialogs->messages(), QStringList{"Output xls File Error!"});
}

// The DNA sheet spans nine columns, A to I. Rows 1 to 3 (title and the two concentration formulas)
// are merged across them, while the ratio formula in row 4 is not; the titles fill row 5 and the
// records start in row 6.
TEST_F(MultiDnaTest, DnaSpreadsheetHasThreeFormulaRowsAndItsHeaderInRowFive)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
    doc->mmuOpenFile(writeDna("d.dna", Mode1(), {DnaRecord("a", "x  y"), DnaRecord("b", "")}));
    dialogs->paths.push_back(dir.filePath("dna.xlsx"));
    doc->mmuFileOutputXLS();
    const SheetReadBack sheet(dir.filePath("dna.xlsx"));
    for (const char *merge : {"A1:I1", "A2:I2", "A3:I3"})
        EXPECT_TRUE(sheet.xml.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    EXPECT_FALSE(sheet.xml.contains("<mergeCell ref=\"A4:I4\"/>"));
    EXPECT_EQ(sheet.value("A4"), "Radio = [Abs(260.0nm)-Abs(320.0nm)]/[Abs(280.0nm)-Abs(320.0nm)]");
    const QStringList header = {"No.", "Name", "Abs(260.0nm)", "Abs(280.0nm)", "Abs(320.0nm)",
                                "DNA(ug/ml)", "Protein(ug/ml)", "Radio", "Note"};
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(sheet.value(QChar('A' + c) + QStringLiteral("5")), header[c]);
    EXPECT_EQ(sheet.value("A6"), "1");
    // DNA keeps four decimals and Protein its negative value, both compared as numbers. The styles
    // checked below hold a 0.0000 number format and left alignment.
    EXPECT_EQ(sheet.value("F6").toDouble(), 12.3456);
    EXPECT_EQ(sheet.value("G6").toDouble(), -4.5);
    EXPECT_EQ(sheet.value("I6"), "x  y"); // notes as held
    EXPECT_FALSE(sheet.has("A8"));
    EXPECT_FALSE(sheet.has("J5"));
    const QString styles = Unzip(dir.filePath("dna.xlsx"), "xl/styles.xml");
    EXPECT_TRUE(styles.contains("formatCode=\"0.0000\""));
    EXPECT_TRUE(styles.contains("horizontal=\"left\""));

    // A document with no file writes the no-record line in A6 and still has a cell at I6, but
    // nothing in row 7.
    auto empty = makeDocument<FrmDNA>(QStringLiteral("DNA 2"));
    dialogs->paths.push_back(dir.filePath("empty.xlsx"));
    empty->mmuFileOutputXLS();
    const SheetReadBack none(dir.filePath("empty.xlsx"));
    EXPECT_EQ(none.value("A6"), "No DNA/Protein Test Record!");
    EXPECT_TRUE(none.has("I6"));
    EXPECT_FALSE(none.has("A7"));
}

// Under every code page the formula lines keep their operators, and both exports write the same
// head lines and column titles: "×" where the code page holds it, else "x"; the locale's decimal
// separator where the code page holds it, else a point (U+066B under ar_EG); nothing to report.
TEST_F(MultiDnaTest, FormulaLinesAndTitlesAreTheSameInBothExportsUnderEveryCodePage)
{
    // A fixed clock makes the time-stamped title line identical in the text file and in cell A1,
    // which the head-line comparison needs.
    clock = Clock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    withoutInstrument();
    const struct {
        const char *locale;
        const char *dna; // UTF-8
        const char *multi;
    } cases[] = {
        {"ru_RU", "Conc.(DNA) = [Abs(260,0nm)-Abs(320,0nm)]x62,9-[Abs(280,0nm)-Abs(320,0nm)]x36",
         "Result = +1,000xAbs(700,0nm)-0,500xAbs(680,0nm)"},
        {"el_GR", "Conc.(DNA) = [Abs(260,0nm)-Abs(320,0nm)]x62,9-[Abs(280,0nm)-Abs(320,0nm)]x36",
         "Result = +1,000xAbs(700,0nm)-0,500xAbs(680,0nm)"},
        {"de_DE", "Conc.(DNA) = [Abs(260,0nm)-Abs(320,0nm)]×62,9-[Abs(280,0nm)-Abs(320,0nm)]×36",
         "Result = +1,000×Abs(700,0nm)-0,500×Abs(680,0nm)"},
        {"ar_EG", "Conc.(DNA) = [Abs(260.0nm)-Abs(320.0nm)]×62.9-[Abs(280.0nm)-Abs(320.0nm)]×36",
         "Result = +1.000×Abs(700.0nm)-0.500×Abs(680.0nm)"},
    };
    auto dna = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
    auto multi = makeDocument<FrmMulti>(QStringLiteral("m.mul"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // Both the Qt locale and the process locale variables are switched for each case, and both
        // are restored when the loop body ends.
        const ScopedLocale locale{QLocale(QString::fromLatin1(c.locale))};
        const ScopedLocaleVariables variables((QByteArray(c.locale) + ".UTF-8").constData());
        ASSERT_TRUE(dna->mmuOpenFile(writeDna("d.dna", Mode1(), {DnaRecord("a", "")})));
        ASSERT_TRUE(multi->mmuOpenFile(writeMul("m.mul", Wavelengths(2), {MulRecord("s1", 1.5)})));
        // UserCodePage is read after the switch, so the text files are decoded with the code page
        // of the current locale settings.
        CodePageText codePage(UserCodePage());
        const QString base = dir.filePath(QLatin1String(c.locale));
        dialogs->shown.clear();
        // The four paths are taken in the order of the four export calls below.
        dialogs->paths = {base + "-dna.txt", base + "-dna.xlsx", base + "-multi.txt", base + "-multi.xlsx"};
        dna->mmuFileOutputTXT();
        dna->mmuFileOutputXLS();
        multi->mmuFileOutputTXT();
        multi->mmuFileOutputXLS();
        EXPECT_EQ(dialogs->messages(), QStringList{});

        struct Export {
            const char *name;
            const char *formula;
            int formulaLine;
            int headLines;         // from the title on; the column titles follow
            QStringList columns;   // of the titles that carry numbers, from the third on
        };
        const Export exports[] = {{"-dna", c.dna, 1, 4, {"C", "D", "E"}}, {"-multi", c.multi, 2, 3, {"C", "D"}}};
        for (const Export &e : exports) {
            SCOPED_TRACE(e.name);
            QFile text(base + e.name + ".txt");
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            const QStringList lines = codePage.decode(text.readAll()).split(QStringLiteral("\r\n"));
            ASSERT_GT(lines.size(), e.headLines);
            EXPECT_EQ(lines[e.formulaLine], QString::fromUtf8(e.formula));
            const SheetReadBack sheet(base + e.name + ".xlsx");
            for (int line = 0; line < e.headLines; ++line)
                EXPECT_EQ(sheet.value(QStringLiteral("A%1").arg(line + 1)), lines[line]) << line;
            // titles.value(k + 2) skips No. and Name, so column C is compared with the third
            // title. Past the end, value returns an empty string rather than failing.
            const QStringList titles = lines[e.headLines].split(QLatin1Char('\t'));
            for (int k = 0; k < e.columns.size(); ++k)
                EXPECT_EQ(sheet.value(e.columns[k] + QString::number(e.headLines + 1)), titles.value(k + 2)) << k;
        }
    }
}
