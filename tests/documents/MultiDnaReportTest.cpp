/*
 * Checks the printed reports of the multi-wavelength and DNA/protein documents. Most tests call
 * PrintReportOn with a RecordingPageSurface, which keeps each drawn text with its position, point
 * size, weight and page, as well as each line. They then compare those positions in twips. The
 * last two tests print as PDF through the main window's printer and extract the text with the
 * external pdftotext tool. The helpers use fixed values, so every printed number is known.
 */
#include "MultiDnaFixture.h"
#include "WaitLimits.h"

#include "RecordingPageSurface.h"
#include "TestLocale.h"
#include "datafiles/ProgramVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>

#include <algorithm>

using namespace halvex;

namespace {

// Runs pdftotext with -layout, writing to standard output, and returns the text as UTF-8; only the
// wait limit is checked.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Same wavelength table as the export tests: 700 nm down in 20 nm steps, factor -0.5 at the second
// slot, with n of the 15 slots in use.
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

// Builds count records named s1, s2, …, with every absorbance 0.25 and every result 1.5, so each
// printed value reads 0.250 or 1.500.
std::vector<MulFileRecord> MulRecords(int count)
{
    std::vector<MulFileRecord> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        records[size_t(i)].Name = QStringLiteral("s%1").arg(i + 1);
        records[size_t(i)].Abs.fill(0.25);
        records[size_t(i)].Result = 1.5;
    }
    return records;
}

DnaSetup Mode1()
{
    DnaSetup s;
    s.AnalysisWaveLength = {260, 280, 320, 0};
    s.DNA_F1 = 62.9, s.DNA_F2 = 36, s.DNA_F3 = 1552, s.DNA_F4 = 757.3;
    s.DNA_Option = 1;
    return s;
}

// Builds records d1, d2, … with absorbances 0.5, 0.25 and 0.125, DNA 123.456 and ratio 1.8;
// Protein stays at its default.
std::vector<DnaFileRecord> DnaRecords(int count)
{
    std::vector<DnaFileRecord> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        records[size_t(i)].Name = QStringLiteral("d%1").arg(i + 1);
        records[size_t(i)].Abs = {0.5, 0.25, 0.125, 0};
        records[size_t(i)].DNA = 123.456;
        records[size_t(i)].Ratio = 1.8;
    }
    return records;
}

// The first text on a page, in reading order.
const RecordingPageSurface::Text *FirstOnPage(const RecordingPageSurface &page, int number)
{
    // Texts are kept in drawing order, so the first match is the first text drawn on that page.
    // Returns nullptr when the page has none.
    for (const RecordingPageSurface::Text &t : page.texts)
        if (t.page == number)
            return &t;
    return nullptr;
}

} // namespace

// Page 11000 x 15000 twips, text 10 twips wide per character and point, 12 twips high per
// point: the head at (550, 500), its box at 752 with rows of 216 twips.
TEST_F(MultiDnaTest, ReportHeadsUseRoundedPositionsAndHandTheTableStartOver)
{
    // tableY is where the formula line starts: six 216-twip rows below the box top at 752 for the
    // multi report and five for the DNA report. For example, 752 + 6 × 216 = 2048.
    struct Case { bool multi; QString title; int tableY; };
    const Case cases[] = {{true, "Multi Wavelength ", 752 + 6 * 216}, {false, "DNA_Protein ", 752 + 5 * 216}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        std::unique_ptr<RecordGridWindow> doc;
        RecordingPageSurface page;
        if (c.multi) {
            auto m = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
            m->PrintReportOn(page, QStringLiteral("Halvex"));
            doc = std::move(m);
        } else {
            auto d = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
            d->PrintReportOn(page, QStringLiteral("Halvex"));
            doc = std::move(d);
        }
        const RecordingPageSurface::Text *title = page.find(c.title);
        ASSERT_NE(title, nullptr);
        // The title is centred on 5500 at 14 points. "Multi Wavelength " has 17 characters, and 10
        // × 14 × 17 / 2 = 1190, so x is 4310; "DNA_Protein " gives 840 and 4660.
        EXPECT_EQ(title->x, 5500 - 10 * 14 * c.title.size() / 2);
        EXPECT_EQ(title->y, 500);
        EXPECT_TRUE(title->bold);
        const RecordingPageSurface::Text *file = page.find("File Name:" + doc->windowTitle());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->x, 670); // indented by the width of "0"
        EXPECT_EQ(file->y, 806);
        const RecordingPageSurface::Text *count = page.find("Record No:0");
        ASSERT_NE(count, nullptr);
        // Record No is the fourth row of the box's left column, three rows of 216 below File Name.
        EXPECT_EQ(count->y, 806 + 3 * 216);
        const RecordingPageSurface::Text *operatorCell = page.find("Operator:");
        ASSERT_NE(operatorCell, nullptr);
        // Operator starts the right half at 5620: the centre 5500 plus the same 120-twip indent as
        // File Name.
        EXPECT_EQ(operatorCell->x, 5620);
        EXPECT_EQ(operatorCell->y, 806);
        EXPECT_NE(page.find("Software Version:Halvex V" + ProgramVersionText()), nullptr);
        // Counts horizontal rules spanning the full width between the margins, 550 to 10450, no
        // lower than 752 + 4 × 216 = 1616. Five such rules close the box's four rows.
        int boxRules = 0;
        for (const RecordingPageSurface::Line &l : page.lines)
            boxRules += l.y1 == l.y2 && l.x1 == 550 && l.x2 == 10450 && l.y1 <= 752 + 4 * 216;
        EXPECT_EQ(boxRules, 5);
        // The check uses the last text that begins a formula line, starting from the first text of
        // page 0.
        const RecordingPageSurface::Text *formula = FirstOnPage(page, 0);
        for (const RecordingPageSurface::Text &t : page.texts)
            if (t.text.startsWith("Result = ") || t.text.startsWith("Conc.(DNA)"))
                formula = &t;
        EXPECT_EQ(formula->x, 550);
        EXPECT_EQ(formula->y, c.tableY);
    }
}

TEST_F(MultiDnaTest, MultiReportWrapsTermsAndRowsAndBreaksPages)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("m.mul"));
    // Fifteen wavelengths give a 15-term formula and 18 table columns, which exercises both the
    // term wrapping and the row bands.
    doc->mmuOpenFile(writeMul("m.mul", Wavelengths(15), MulRecords(1)));
    const int tableY = 752 + 6 * 216;
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, QStringLiteral("Halvex"));
        // "Result = " is 900 wide, the terms 2100 (the negative one 2200): four fit before 10450;
        // the fifth term starts the next line at the margin.
        const RecordingPageSurface::Text *first = page.find(QString::fromUtf8("Result = +(1.000)×Abs(700.0nm)+(-0.500)×Abs(680.0nm)"
                                                                              "+(1.000)×Abs(660.0nm)+(1.000)×Abs(640.0nm)"));
        const RecordingPageSurface::Text *second = page.find(QString::fromUtf8("+(1.000)×Abs(620.0nm)+(1.000)×Abs(600.0nm)"
                                                                               "+(1.000)×Abs(580.0nm)+(1.000)×Abs(560.0nm)"));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->y, tableY);
        EXPECT_EQ(second->x, 550);
        EXPECT_EQ(second->y, tableY + 150);
        // Eighteen columns: smaller text, never below 8 points, the wavelengths' titles on two
        // lines; what does not fit beside the name goes on in a band below it, every value whole.
        const RecordingPageSurface::Text *number = page.find("No."), *result = page.find("Result");
        ASSERT_TRUE(number && result);
        EXPECT_EQ(number->points, 8);
        // The wavelength's second title line sits one line below "No.": 12 twips per point at 8
        // points, 96 twips.
        EXPECT_NEAR(page.find("(700.0)")->y, number->y + 12 * number->points, 1);
        const RecordingPageSurface::Text *name = page.find("s1");
        ASSERT_NE(name, nullptr);
        int values = 0;
        for (const RecordingPageSurface::Text &t : page.texts)
            values += t.text == "0.250" && t.y >= name->y;
        // All 15 absorbances of the single record are printed on or below the name's line.
        EXPECT_EQ(values, 15);
    }
    {
        // On a narrower page the row goes on in a second band from the name's column: each
        // column at its title's place.
        RecordingPageSurface page;
        // Narrowing the page to 8000 twips forces the row into a second band.
        page.width = 8000;
        doc->PrintReportOn(page, QStringLiteral("Halvex"));
        const RecordingPageSurface::Text *number = page.find("No."), *name = page.find("Name"), *result = page.find("Result");
        ASSERT_TRUE(number && name && result);
        EXPECT_EQ(number->points, 8);
        EXPECT_GT(result->y, number->y);
        EXPECT_GT(result->x, number->x);
        // "Result" at 8 points is 6 × 80 twips wide and must end at or left of 7600.
        EXPECT_LE(result->x + 6 * 80, 8000 - 400);
        const RecordingPageSurface::Text *value = page.find("1.500");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->x, result->x);
        EXPECT_GT(value->y, page.find("s1")->y);
        // The single record still fits on the first page, index 0.
        EXPECT_EQ(page.page, 0);
    }

    auto many = makeDocument<FrmMulti>(QStringLiteral("many.mul"));
    // A hundred records do not fit on one page. page holds the last page index, so at least two
    // pages are required.
    many->mmuOpenFile(writeMul("many.mul", Wavelengths(2), MulRecords(100)));
    RecordingPageSurface paged;
    many->PrintReportOn(paged, QStringLiteral("Halvex"));
    ASSERT_GE(paged.page, 1);
    const RecordingPageSurface::Text *top = FirstOnPage(paged, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, "No."); // the titles again at the top margin
    EXPECT_EQ(top->y, 500);
    EXPECT_EQ(top->x, 550);
    int titles = 0;
    for (const RecordingPageSurface::Text &t : paged.texts)
        titles += t.text == "No.";
    // The column titles are printed once per page, so their count is the last page index plus one.
    EXPECT_EQ(titles, paged.page + 1);
}

TEST_F(MultiDnaTest, DnaReportPlacesFormulaLinesAndColumnsAtSteps)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
    doc->mmuOpenFile(writeDna("d.dna", Mode1(), DnaRecords(100)));
    RecordingPageSurface page;
    doc->PrintReportOn(page, QStringLiteral("Halvex"));
    // Five box rows put the DNA formula at 1832, and the following formula lines step down by 180
    // twips at 12 points.
    const int tableY = 752 + 5 * 216;
    // The protein formula (87 characters, 10440 twips) wraps between its terms within the 9900
    // twips between the margins.
    const RecordingPageSurface::Text *protein = page.find(QString::fromUtf8("Conc.(Protein) = [Abs(280.0nm)-Abs(320.0nm)]×(1552)"));
    ASSERT_NE(protein, nullptr);
    EXPECT_EQ(protein->y, tableY + 180);
    EXPECT_EQ(protein->points, 12);
    const RecordingPageSurface::Text *term = page.find(QString::fromUtf8("-[Abs(260.0nm)-Abs(320.0nm)]×(757.3)"));
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->x, 550);
    EXPECT_EQ(term->y, tableY + 2 * 180);
    // The column steps span the width between the margins; "Protein(ug/ml)" (1400 twips) is
    // wider than its 12 steps and takes room from "No.", keeping a gap before "Radio".
    const RecordingPageSurface::Text *note = page.find("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->x, page.find("Radio")->x + 500 + 100);
    EXPECT_LE(note->x + 400, 10450);
    EXPECT_GE(page.find("Radio")->x - (page.find("Protein(ug/ml)")->x + 1400), 100);
    EXPECT_EQ(note->y, tableY + 4 * 180 + 30); // a quarter line under the rule
    EXPECT_TRUE(note->bold);
    const RecordingPageSurface::Text *first = page.find("d1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, page.find("Name")->x);
    // The first record sits one 150-twip line plus a 30-twip gap below the titles.
    EXPECT_EQ(first->y, note->y + 150 + 30);
    EXPECT_FALSE(first->bold);
    // The DNA value 123.456 prints with two decimals after a leading space, and the ratio 1.8
    // prints with four decimals.
    EXPECT_NE(page.find(" 123.46"), nullptr);
    EXPECT_NE(page.find("1.8000"), nullptr);
    const RecordingPageSurface::Text *top = FirstOnPage(page, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, "No."); // the titles again at the top margin
    EXPECT_EQ(top->y, 500);
}

TEST_F(MultiDnaTest, ReportsPrintToPdf)
{
    // The fixed clock prints as "Test Time:2021/03/05 09:05" in every PDF. The main window is
    // rebuilt after the clock is set, and the operator name is stored under the "Opearator" key
    // before the documents are made.
    clock = Clock([] { return QDateTime(QDate(2021, 3, 5), QTime(9, 5)); });
    main = makeMain();
    main->settings().WriteSetting("Option", "Opearator", "Ann");
    auto multi = makeDocument<FrmMulti>(QStringLiteral("m.mul"));
    multi->mmuOpenFile(writeMul("m.mul", Wavelengths(3), MulRecords(3)));
    auto dna = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
    dna->mmuOpenFile(writeDna("d.dna", Mode1(), DnaRecords(3)));
    auto empty = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 2"));
    const QString version = "Software Version:" + QCoreApplication::applicationName() + " V" + ProgramVersionText();
    struct Case { RecordGridWindow *doc; const char *file; QStringList texts; };
    // Each case lists the texts its PDF must hold besides the time, operator and version lines
    // checked for all three.
    const Case cases[] = {
        {multi.get(), "multi.pdf", {"Multi Wavelength", "File Name:m.mul", "+(-0.500)", "Abs(680.0)", "s3"}},
        {dna.get(), "dna.pdf", {"DNA_Protein", "File Name:d.dna", "Conc.(DNA) = [Abs(260.0nm)-Abs(320.0nm)]", "Record No:3"}},
        {empty.get(), "empty.pdf", {"Record No:0", "No DNA/Protein Test Record!"}},
    };
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString pdf = dir.filePath(QLatin1String(c.file));
        // The queued path names the PDF the report is printed to; the file must exist before its
        // text is extracted.
        dialogs->paths = {pdf};
        c.doc->PrintReport();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString text = PdfText(pdf);
        for (const QString &t : c.texts + QStringList{"Test Time:2021/03/05 09:05", "Operator:Ann", version})
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
    // None of the three prints shows a message.
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// The factors of the printed formulas take the form of every other number on the page, Latin
// digits with the locale's decimal separator, also where the locale has digits of its own;
// the PDF's text holds them.
TEST_F(MultiDnaTest, DnaReportFactorsShareThePagesDigits)
{
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const char *name : {"ar_EG", "fa_IR", "bn_BD", "mr_IN", "ne_NP", "my_MM"}) {
        SCOPED_TRACE(name);
        const ScopedLocale scoped{QLocale(QLatin1String(name))};
        // A new document is made under each locale while that locale is the default.
        auto dna = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
        dna->mmuOpenFile(writeDna("d.dna", Mode1(), DnaRecords(1)));
        const QString pdf = dir.filePath(QLatin1String(name) + QStringLiteral(".pdf"));
        dialogs->paths = {pdf};
        dna->PrintReport();
        const QString text = PdfText(pdf);
        // The separator is read while the scoped locale is the default.
        const QString point = QLocale().decimalPoint();
        for (const QString &factor : {"\u00d7(62" + point + "9)", QStringLiteral("\u00d7(36)"), QStringLiteral("\u00d7(1552)"),
                                      "\u00d7(757" + point + "3)"})
            EXPECT_TRUE(text.contains(factor)) << factor.toStdString() << "\n" << text.toStdString();
        // Any code point from 0x80 up that is classed as a decimal digit would be a locale's own
        // digit, so none may appear anywhere in the text.
        const QList<uint> codes = text.toUcs4();
        EXPECT_TRUE(std::none_of(codes.begin(), codes.end(), [](uint c) {
            return c >= 0x80 && QChar::category(char32_t(c)) == QChar::Number_DecimalDigit;
        })) << text.toStdString();
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}
