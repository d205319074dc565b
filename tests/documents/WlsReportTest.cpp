#include "FileSizeLimit.h"
#include "WaitLimits.h"
#include "RecordingPageSurface.h"
#include "TestLocale.h"
#include "WlsWindowFixture.h"
#include "datafiles/ProgramVersion.h"
#include "documents/common/ReportPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

namespace halvex {
namespace {

// Page 11000 x 15000 twips; a 10-point line is 120 twips high, a 12-point line 144.
ListTable Rows(int count)
{
    ListTable t{QStringLiteral("  Peak List  "), {"No.", "Wavelength(nm)", "Abs", "Trans(%T)"}, {}, QStringLiteral("No Peak Data!")};
    for (int i = 0; i < count; ++i)
        t.rows.push_back({QString::number(i + 1), QStringLiteral("500.0"), QStringLiteral("0.100"), QStringLiteral("79.4")});
    return t;
}

TEST(ReportTables, ListTableRowsAndPageBreak)
{
    RecordingPageSurface page;
    const int32_t end = PrintListTable(page, 13000, Rows(8));
    const RecordingPageSurface::Text *title = page.find("  Peak List  ");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 550);
    EXPECT_EQ(title->y, 13000);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->points, 12);
    EXPECT_EQ(page.find("Trans(%T)")->x, 7700);
    EXPECT_EQ(page.find("Trans(%T)")->y, 13204);
    EXPECT_EQ(page.find("Trans(%T)")->points, 10);
    ASSERT_GE(page.lines.size(), 1);
    EXPECT_EQ(page.lines[0].y1, 13384); // the header rule, two pixels wide, to 95 % of the width
    EXPECT_EQ(page.lines[0].width, 2);
    EXPECT_EQ(page.lines[0].x2, 10450);
    EXPECT_EQ(page.find("1")->y, 13414);
    // Row 6 ends at 14434, within the bottom margin at 15000 - 500; row 7 would end at 14614:
    // it goes on a new page under the header printed again at the top margin.
    EXPECT_EQ(page.find("6")->page, 0);
    EXPECT_EQ(page.find("7")->page, 1);
    EXPECT_EQ(page.find("7")->y, 500 + 120 + 60 + 30);
    EXPECT_EQ(page.find("8")->page, 1);
    EXPECT_EQ(page.find("8")->y, 710 + 180);
    QStringList onSecondPage;
    for (const auto &t : page.texts)
        if (t.page == 1)
            onSecondPage << t.text;
    EXPECT_EQ(onSecondPage.mid(0, 4), (QStringList{"No.", "Wavelength(nm)", "Abs", "Trans(%T)"})); // no title
    EXPECT_EQ(onSecondPage.size(), 12);
    EXPECT_EQ(page.find("Trans(%T)", 1)->y, 500);
    EXPECT_EQ(page.lines[page.lines.size() - 3].y1, 680); // the header rule, two pixels wide
    EXPECT_EQ(page.lines[page.lines.size() - 3].width, 2);
    EXPECT_EQ(page.lines.last().width, 1);
    EXPECT_EQ(end, 1040);

    RecordingPageSurface empty;
    EXPECT_EQ(PrintListTable(empty, 1000, Rows(0)), 1534);
    EXPECT_EQ(empty.find("No Peak Data!")->y, 1414);

    RecordingPageSurface failing;
    failing.failNewPage = true;
    EXPECT_EQ(PrintListTable(failing, 13000, Rows(8)), 14464); // the rule under row 6
    EXPECT_EQ(failing.find("7"), nullptr);
}

TEST(ReportTables, RecordTablesKeepTitleHeaderAndRowTogether)
{
    const RecordTable max{"Max Record  350.0 nm - 1100.0 nm", {"No.", "Wavelength(nm)", "Abs", "Trans(%T)"},
                          {"1", "532.0", "1.234", "5.8"}, 0.2, 0.5, false};
    RecordingPageSurface page;
    const int32_t y = PrintRecordTable(page, 1000, max);
    // Title 1000, header at 1144 + 24, rule at 1288 + 60, row a quarter line lower, rule 1.25 lines on.
    EXPECT_EQ(page.find("Wavelength(nm)")->y, 1168);
    EXPECT_EQ(page.lines[0].y1, 1348);
    EXPECT_EQ(page.find("532.0")->y, 1378);
    EXPECT_EQ(y, 1528);
    EXPECT_EQ(page.find("1")->x, 550);

    // Low on the page the row would not fit: the title and the header go with it.
    RecordingPageSurface low;
    const int32_t y2 = PrintRecordTable(low, 14300, max);
    EXPECT_EQ(low.find("Max Record  350.0 nm - 1100.0 nm")->page, 1);
    EXPECT_EQ(low.find("Max Record  350.0 nm - 1100.0 nm")->y, 500);
    EXPECT_EQ(low.find("Wavelength(nm)")->page, 1);
    EXPECT_EQ(low.find("532.0")->page, 1);
    EXPECT_EQ(low.find("532.0")->y, 500 + 378);
    EXPECT_EQ(y2, 500 + 528);

    RecordingPageSurface failing;
    failing.failNewPage = true;
    EXPECT_EQ(PrintRecordTable(failing, 14300, max), 0);
}

// Five columns as a record-grid report has them: 1, 3, 6, 9 and 12 twentieths of the width.
PrintedTable FiveColumns(int count)
{
    PrintedTable t;
    t.title = QStringLiteral("Test Record List.");
    t.columns = {550, 1650, 3300, 4950, 6600};
    t.ruleEnd = 10450;
    t.headers = QStringList{"No.", "Wavelength(nm)", "Abs", "Trans(%T)", "Note."};
    for (int i = 0; i < count; ++i)
        t.rows.push_back({QString::number(i + 1), "500.0", "0.100", "79.4", "short"});
    return t;
}

QList<QPair<int, double>> RowStarts(const RecordingPageSurface &page)
{
    QList<QPair<int, double>> starts;
    for (const auto &t : page.texts)
        if (t.x == 550 && t.points == 10 && t.text != "No.")
            starts.append({t.page, t.y});
    return starts;
}

TEST(ReportTables, NColumnTableBreaksPagesAsTheFourColumnOne)
{
    RecordingPageSurface four, five;
    (void)PrintListTable(four, 13000, Rows(8));
    const PrintedTableEnd end = PrintTable(five, 13000, FiveColumns(8));
    EXPECT_TRUE(end.complete);
    EXPECT_EQ(end.y, 1040);
    EXPECT_EQ(RowStarts(five), RowStarts(four)); // rows 1..6 on the first page, 7 and 8 under the header
    EXPECT_EQ(five.find("Note.")->x, 6600);
    EXPECT_EQ(five.lines.last().x2, 10450);

    // A note wider than its column, even with all the room the other columns can give (65
    // characters here), wraps at blanks; its row grows by a line and the rows after it move
    // down, so row 6 no longer fits on the first page.
    PrintedTable wrapped = FiveColumns(8);
    wrapped.rows[2][4] = QStringLiteral("diluted twice with buffer, read after ten minutes at room temperature in the dark");
    RecordingPageSurface page;
    (void)PrintTable(page, 13000, wrapped);
    const RecordingPageSurface::Text *first = page.find("diluted twice with buffer, read after ten minutes at room");
    const RecordingPageSurface::Text *second = page.find("temperature in the dark");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->y, 13774);
    EXPECT_EQ(second->y, 13774 + 120);
    EXPECT_EQ(page.find("4")->y, 13774 + 240 + 30 + 30);
    EXPECT_EQ(page.find("5")->page, 0);
    EXPECT_EQ(page.find("6")->page, 1);
    EXPECT_EQ(page.find("6")->y, 710);

    // Bold headers in 12 points and no rules between the rows: the header rule alone.
    PrintedTable plain = FiveColumns(2);
    plain.textPoints = 12;
    plain.headerBold = true;
    plain.rowRuleWidth = 0;
    RecordingPageSurface unruled;
    (void)PrintTable(unruled, 1000, plain);
    EXPECT_TRUE(unruled.find("Note.")->bold);
    EXPECT_EQ(unruled.find("Note.")->points, 12);
    EXPECT_FALSE(unruled.find("2")->bold);
    EXPECT_EQ(unruled.lines.size(), 1);
    EXPECT_EQ(unruled.find("2")->y - unruled.find("1")->y, 144 * 3 / 2);

    RecordingPageSurface failing;
    failing.failNewPage = true;
    EXPECT_FALSE(PrintTable(failing, 13000, FiveColumns(8)).complete);
    EXPECT_TRUE(failing.failed());
    failing.failNewPage = false;
    EXPECT_FALSE(failing.newPage()); // a failed printer stays failed
}

// Long texts among numbers (100 twips a character at 10 points): the number columns keep the
// width of their widest text and a gap, whatever their given edges; the name (60 characters)
// and the note (90) share the rest by their lengths: about 30 and 46 characters a line, so the
// row takes three lines (the name's; the note, broken at blanks, needs two).
TEST(ReportTables, NumbersKeepTheirWidthAndTextsShareTheRest)
{
    PrintedTable t = FiveColumns(2);
    t.headers = QStringList{"No.", "Name", "Abs", "Trans(%T)", "Note."};
    const QString name = QString("sample ").repeated(9).left(60), note = QString("read twice ").repeated(9).left(90);
    t.rows[0] = QStringList{"1", name, "0.100", "79.4", note};
    RecordingPageSurface page;
    (void)PrintTable(page, 1000, t);
    const double abs = page.find("Abs")->x, trans = page.find("Trans(%T)")->x, notes = page.find("Note.")->x;
    EXPECT_NEAR(page.find("Name")->x - 550, 400, 2);    // "No." and a gap
    EXPECT_NEAR(trans - abs, 600, 2);                   // "0.100" and a gap
    EXPECT_NEAR(notes - trans, 1000, 2);                // "Trans(%T)" and a gap
    const double nameWidth = abs - page.find("Name")->x, noteWidth = 10450 - notes;
    EXPECT_NEAR(nameWidth / noteWidth, 61.0 / 90.0, 0.02);
    QStringList nameLines, noteLines;
    for (const auto &text : page.texts) {
        if (text.y > page.find("1")->y - 1 && text.y < page.find("2")->y) {
            if (text.x == page.find("Name")->x)
                nameLines << text.text;
            if (text.x == notes)
                noteLines << text.text;
        }
    }
    EXPECT_EQ(nameLines.size(), 3);
    EXPECT_EQ(noteLines.size(), 2);
    EXPECT_EQ(nameLines.join(' '), name.trimmed());
    EXPECT_EQ(page.find("2")->y - page.find("1")->y, 3 * 120 + 60); // three lines and the row's space
}

class WlsReportTest : public WlsWindowFixture {
protected:
    std::unique_ptr<FrmWLS> openScan(int points)
    {
        auto doc = makeDocument();
        doc->SmoothEnable = false;
        doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(points)));
        doc->setWindowTitle(QStringLiteral("dip.wls"));
        return doc;
    }

    static QString PdfText(const QString &pdf, int page = 0)
    {
        QStringList args = {QStringLiteral("-layout")};
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << pdf << QStringLiteral("-");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), args);
        EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(WlsReportTest, DriverPlacesTheBlocks)
{
    auto doc = openScan(25);
    main->settings().WriteSetting("Option", "Opearator", "Ann");
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, "Halvex Basic");
        EXPECT_EQ(page.texts.size(), 9); // all switches off: the head alone
        EXPECT_EQ(page.page, 0);
        EXPECT_TRUE(page.pictures.empty());
        const auto *title = page.find("Wavelength Scan Test Report");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, (11000 - 14 * 10 * 27) / 2.0);
        EXPECT_NEAR(title->y, 11000 / 30.0, 1e-9);
        EXPECT_NE(page.find("File Name:dip.wls"), nullptr); // the window's title, not the program's
        EXPECT_NE(page.find("Test Time:2026/3/07/ 14:05"), nullptr);
        EXPECT_NE(page.find("Operator:Ann"), nullptr);
        EXPECT_NE(page.find("Software Version:Halvex Basic V" + ProgramVersionText()), nullptr);
        EXPECT_NE(page.find("Scan Range:576.0nm - 600.0nm"), nullptr);
        EXPECT_NE(page.find("Scan Mode:Absorbance(Abs)"), nullptr);
        EXPECT_EQ(page.lines.size(), 8); // five rules and three upright lines of the head grid
    }
    doc->PrintCurvePicture = true;
    doc->PrintAllData = true;
    doc->PrintDataIntervalIndex = 3;
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, "Halvex Basic");
        ASSERT_EQ(page.pictures.size(), 1u);
        const QRect drawn = page.pictures[0].boundingRect();
        EXPECT_LE(drawn.left(), 1650);   // the frame at 15 % of the width, values left of it
        EXPECT_GE(drawn.right(), 10175); // to 92.5 %
        EXPECT_GT(drawn.top(), 1000);    // no background painted over the head
        EXPECT_EQ(page.find("  Record List  ")->y, 7940 + 500); // TOP_Y 1940, BOTTOM_Y 7940
        QStringList numbers;
        for (const auto &t : page.texts)
            if (t.x == 550 && t.y > 8440)
                numbers << t.text;
        EXPECT_EQ(numbers, (QStringList{"No.", "1", "11", "21"}));
    }
    doc->PrintCurvePicture = false;
    doc->PrintAllData = false;
    doc->PrintPeakValleyData = true;
    doc->PrintMaxMinAverage = true;
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, "Halvex Basic");
        EXPECT_EQ(page.find("  Peak List  ")->y, 1940 + 100);
        const auto *noPeaks = page.find("No Peak Data!");
        ASSERT_NE(noPeaks, nullptr);
        const auto *max = page.find("Max Record  576.0 nm - 600.0 nm");
        ASSERT_NE(max, nullptr);
        EXPECT_EQ(max->y, noPeaks->y + 120 + 200); // the line below the message, then 100 + 100
        EXPECT_NE(page.find("576.0-600.0"), nullptr);
        const auto *min = page.find("MinRecord  576.0 nm - 600.0 nm");
        ASSERT_NE(min, nullptr);
        double closingRule = 0;
        for (const auto &l : page.lines)
            if (l.y1 < min->y)
                closingRule = l.y1;
        EXPECT_EQ(min->y, closingRule + 100);
    }
}

// On A5 every printed word, the rotated value title too, stays at least 10 points from the
// paper's edges (read back from the PDF's word boxes).
// The head's test time writes each "/" of its form as the system's date separator, and its
// digits are Latin whatever the locale's own.
TEST_F(WlsReportTest, TheHeadsTimeTakesTheSystemsDateSeparator)
{
    auto doc = openScan(25);
    const struct {
        const char *locale, *time;
    } cases[] = {
        {"de_DE", "Test Time:2026.3.07. 14:05"}, {"nl_NL", "Test Time:2026-3-07- 14:05"},
        {"hu_HU", "Test Time:2026.3.07. 14:05"}, {"en_US", "Test Time:2026/3/07/ 14:05"},
        {"ar_EG", "Test Time:2026/3/07/ 14:05"}, {"fa_IR", "Test Time:2026/3/07/ 14:05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const ScopedLocale locale{QLocale(QString::fromLatin1(c.locale))};
        RecordingPageSurface page;
        doc->PrintReportOn(page, "Halvex Basic");
        EXPECT_NE(page.find(c.time), nullptr);
    }
}

TEST_F(WlsReportTest, A5KeepsEveryWordOffThePaperEdge)
{
    auto doc = openScan(201);
    doc->PrintCurvePicture = doc->PrintAllData = true;
    doc->PrintDataIntervalIndex = 4;
    const QString pdf = dir.filePath("a5.pdf");
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPageLayout layout = printer.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A5));
    layout.setOrientation(QPageLayout::Portrait);
    printer.setPageLayout(layout);
    dialogs->paths = {pdf};
    doc->PrintReport();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch page = QRegularExpression(R"rx(<page width="([\d.]+)" height="([\d.]+)")rx").match(boxes);
    ASSERT_TRUE(page.hasMatch());
    const double width = page.captured(1).toDouble(), height = page.captured(2).toDouble();
    const QRegularExpression word(R"rx(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)rx");
    int words = 0;
    bool title = false;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        title |= m.captured(5) == "Absorbancy";
        EXPECT_TRUE(QRectF(10, 10, width - 20, height - 20).contains(box)) << m.captured(5).toStdString() << " at " << box.left();
    }
    EXPECT_GT(words, 50);
    EXPECT_TRUE(title);
}

TEST_F(WlsReportTest, PrintedToPdf)
{
    auto doc = openScan(201); // one peak of the absorbance at 500 nm
    doc->FindPeak();
    ASSERT_EQ(doc->PeakIndex().size(), 1u);
    doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintMaxMinAverage = doc->PrintAllData = true;
    doc->PrintDataIntervalIndex = 0;
    main->settings().WriteSetting("Option", "Department", "Lab 3");
    const QString pdf = dir.filePath("report.pdf");
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    dialogs->paths = {pdf};
    const QString title = QCoreApplication::applicationName();
    doc->PrintReport();
    EXPECT_EQ(QCoreApplication::applicationName(), title);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString first = PdfText(pdf, 1);
    for (const char *text : {"Wavelength Scan Test Report", "File Name:dip.wls", "Company:Lab 3", "Scan Range:400.0nm - 600.0nm",
                             "WaveLength.(nm)", "Absorbancy Data (Abs)", "480.0", "1.200", "Peak List", "Test Time:"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text;
    const QString all = PdfText(pdf);
    EXPECT_TRUE(QRegularExpression("Max Record +400\\.0 nm - 600\\.0 nm").match(all).hasMatch());
    // In absorbance mode the maximum is the absorbance peak.
    const qsizetype maxAt = all.indexOf("Max Record"), minAt = all.indexOf("MinRecord");
    ASSERT_LT(maxAt, minAt);
    EXPECT_TRUE(all.mid(maxAt, minAt - maxAt).contains(QRegularExpression("500\\.0\\s+1\\.000\\s+10\\.0")));
    EXPECT_TRUE(QRegularExpression("\\n\\s*1\\s+500\\.0\\s+1\\.000\\s+10\\.0\\s*\\n").match(all).hasMatch()); // the peak row
    EXPECT_TRUE(all.contains("Average Record"));
    EXPECT_TRUE(all.contains("Record List"));
    EXPECT_TRUE(QRegularExpression("\\n\\s*201\\s+400\\.0\\s").match(all).hasMatch());

    // The record list goes on over the pages under its header printed again: each page after
    // the first begins with the row after the last row of the page before.
    const int pages = int(all.count(QChar('\f')));
    ASSERT_GE(pages, 3);
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\.\\d\\s+\\S+\\s+\\S+\\s*$"), QRegularExpression::MultilineOption);
    int last = 0;
    for (int p = 2; p <= pages; ++p) {
        const QString text = PdfText(pdf, p);
        EXPECT_TRUE(text.contains("Wavelength(nm)")) << p;
        auto it = row.globalMatch(text);
        ASSERT_TRUE(it.hasNext()) << p;
        const int firstRow = it.next().captured(1).toInt();
        if (last > 0) {
            EXPECT_EQ(firstRow, last + 1) << p;
        }
        int n = firstRow;
        while (it.hasNext())
            n = it.next().captured(1).toInt();
        last = n;
    }
    EXPECT_EQ(last, 201);

    // A printer that cannot write: one message with the file and the reason, no file.
    dialogs->paths = {dir.filePath("missing/report.pdf")};
    doc->PrintReport();
    EXPECT_EQ(dialogs->messages(),
              QStringList{"Print Report Error!\r\n" + dir.filePath("missing/report.pdf") + ": No such file or directory."});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST_F(WlsReportTest, PdfTargetsAskRefuseAndRecover)
{
    auto doc = openScan(25);
    doc->PrintAllData = true;
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString fixed = dir.filePath("print.pdf");
    printer.setOutputFileName(fixed);

    // Each print asks for the file: the caption in the last folder used, then where the last
    // report went. A failed job leaves nothing behind: the next report prints.
    QDir(dir.path()).mkdir("reports");
    const QString pdf = dir.filePath("reports/report.pdf");
    dialogs->paths = {dir.filePath("missing/report.pdf"), dir.filePath("reports/report")};
    const QString lastFolder = main->lastUsedFolder();
    auto proposed = [this] {
        for (qsizetype i = dialogs->shown.size() - 1; i >= 0; --i)
            if (dialogs->shown.at(i).kind == "save")
                return dialogs->shown.at(i).path;
        return QString();
    };
    doc->PrintReport();
    EXPECT_EQ(proposed(), QDir(lastFolder).filePath("dip.wls.pdf"));
    doc->PrintReport();
    EXPECT_EQ(proposed(), QDir(dir.filePath("missing")).filePath("dip.wls.pdf"));
    const QString missing = "Print Report Error!\r\n" + dir.filePath("missing/report.pdf") + ": No such file or directory.";
    EXPECT_EQ(dialogs->messages(), QStringList{missing});
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
    EXPECT_FALSE(QFileInfo::exists(fixed));
    doc->PrintReport(); // cancelled in the dialog: nothing printed, nothing said
    EXPECT_EQ(proposed(), QDir(dir.filePath("reports")).filePath("dip.wls.pdf"));
    EXPECT_EQ(dialogs->messages().size(), 1);

    // An existing target: the overwrite question; No keeps it, Yes replaces it.
    WriteAll(pdf, "old");
    dialogs->paths = {pdf};
    doc->PrintReport();
    EXPECT_EQ(dialogs->shown.last().kind, "question");
    EXPECT_EQ(dialogs->shown.last().text, pdf + "is exist, are you want to overwrite this file?");
    EXPECT_EQ(ReadAll(pdf), "old");
    dialogs->paths = {pdf};
    dialogs->answers = {CommonDialog::Answer::Yes};
    doc->PrintReport();
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));

    // A read-only target is refused after Yes, with the save error and its reason.
    WriteAll(pdf, "old");
    QFile::setPermissions(pdf, QFile::ReadOwner);
    dialogs->paths = {pdf};
    dialogs->answers = {CommonDialog::Answer::Yes};
    doc->PrintReport();
    EXPECT_EQ(dialogs->messages(), (QStringList{missing, "Save File Error!\r\n" + pdf + ": Permission denied."}));
    EXPECT_EQ(ReadAll(pdf), "old");
}

// A caption too long for a file name with ".pdf" (two-byte letters, and a character of two
// letters across the limit) proposes the longest name that fits, cut between whole characters,
// and the report prints there; a name typed longer than a file name may be is refused with the reason.
TEST_F(WlsReportTest, PdfNamesFitAFileNameAndARefusedOneSaysWhy)
{
    auto doc = openScan(25);
    main->printer().setOutputFormat(QPrinter::PdfFormat);
    // 247 bytes, then a flag of two letters (8 bytes) that would end past the 251 left for it.
    const QString before = QString::fromUtf8("Spektrum \xC3\xBC" "ber ").repeated(16) + "abcdefg";
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    ASSERT_EQ(before.toUtf8().size(), 247);
    doc->setWindowTitle(before + flag + "scan.wls");
    doc->PrintReport(); // cancelled: only the proposal is looked at
    const QString proposed = dialogs->shown.last().path;
    EXPECT_EQ(QFileInfo(proposed).fileName(), before + ".pdf");
    const QString accepted = dir.filePath(QFileInfo(proposed).fileName()); // the test's own folder
    dialogs->paths = {accepted};
    doc->PrintReport();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(ReadAll(accepted).startsWith("%PDF"));

    const QString typed = dir.filePath(QString(300, QLatin1Char('n')) + ".pdf");
    dialogs->paths = {typed};
    doc->PrintReport();
    EXPECT_EQ(dialogs->messages(), QStringList{"Save File Error!\r\n" + typed + ": File name too long."});
}

TEST_F(WlsReportTest, FullDiskKeepsTheOldReport)
{
    auto doc = openScan(201);
    doc->PrintCurvePicture = doc->PrintAllData = true;
    doc->PrintDataIntervalIndex = 0;
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    dialogs->paths = {dir.filePath("sized.pdf")};
    doc->PrintReport();
    const qint64 size = QFileInfo(dir.filePath("sized.pdf")).size();
    ASSERT_GT(size, 4096);

    const QString pdf = dir.filePath("old.pdf");
    WriteAll(pdf, "the old report");
    dialogs->paths = {pdf};
    dialogs->answers = {CommonDialog::Answer::Yes};
    {
        FileSizeLimit full(rlim_t(size / 2));
        ASSERT_TRUE(full.Ok());
        doc->PrintReport();
    }
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith("Print Report Error!\r\n" + pdf + ": "));
    EXPECT_EQ(ReadAll(pdf), "the old report");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WlsReportTest, WithoutPrinterTheReportGoesToAPdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    auto doc = openScan(25);
    main->printer().setOutputFormat(QPrinter::NativeFormat);
    dialogs->paths = {dir.filePath("paper")};
    const QString lastFolder = main->lastUsedFolder();
    doc->PrintReport();
    EXPECT_EQ(dialogs->shown.last().kind, "save");
    EXPECT_EQ(dialogs->shown.last().path, QDir(lastFolder).filePath("dip.wls.pdf"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(PdfText(dir.filePath("paper.pdf")).contains("File Name:dip.wls"));
    doc->PrintReport(); // cancelled in the dialog: nothing printed, nothing said
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(WlsReportTest, PrintedRulesAreAtLeastAFifthOfAMillimetreWide)
{
    auto doc = openScan(25); // the head alone: its grid of five rules
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("head.pdf");
    dialogs->paths = {pdf};
    doc->PrintReport();
    constexpr int dpi = 254; // ten pixels a millimetre
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-gray", "-png", "-singlefile", pdf,
                              dir.filePath("head")});
    ASSERT_TRUE(render.waitForFinished(WaitMs(kLongWaitMs)));
    const QImage image(dir.filePath("head.png"));
    ASSERT_FALSE(image.isNull());
    QPageLayout layout = printer.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A4));
    const QRect area = layout.paintRectPixels(dpi);
    // Down the left cell, between the grid's left edge and its texts.
    const int x = area.left() + area.width() / 20 + 12;
    QList<int> runs;
    int run = 0;
    for (int y = 0; y < image.height() * 2 / 5; ++y) {
        if (qGray(image.pixel(x, y)) < 160) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    ASSERT_EQ(runs.size(), 5);
    for (int width : runs)
        EXPECT_GE(width, 2); // 0.2 mm
}

} // namespace
} // namespace halvex
