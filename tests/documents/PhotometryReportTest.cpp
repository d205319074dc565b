#include "PhotometryFixture.h"
#include "WaitLimits.h"

#include "RecordingPageSurface.h"
#include "datafiles/ProgramVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>

using namespace halvex;

namespace {

QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The head box and the table at fractions of the page width; a row that would end within the
// bottom margin goes on a new page under the header printed again at the top margin.
TEST_F(PhotometryTest, ReportPlacesHeadAndTableOnThePage)
{
    std::vector<BasFileRecord> records;
    for (int i = 0; i < 100; ++i)
        records.push_back({500.0 + i, 5000, 50000, 0, QStringLiteral("n%1").arg(i + 1)});
    auto doc = makeDocument();
    doc->mmuOpenFile(writeBas("hundred.bas", records));

    RecordingPageSurface page; // 11000 x 15000 twips
    doc->PrintReportOn(page, QStringLiteral("Halvex"));
    const RecordingPageSurface::Text *title = page.find("Photometry Test Report");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->y, 11000.0 / 30, 0.5); // a thirtieth of the width, not of the height
    EXPECT_TRUE(title->bold);
    EXPECT_NE(page.find("File Name:Photometry 1"), nullptr);
    EXPECT_NE(page.find("Software Version:Halvex V" + ProgramVersionText()), nullptr);
    EXPECT_NE(page.find("Operator:"), nullptr);

    const RecordingPageSurface::Text *list = page.find("Test Record List.");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x, 550);
    EXPECT_EQ(list->y, 1796); // H/30 + 9 lines of 12 points
    const QStringList first = {"1", "500.0", "1.000", "10.0", "n1"};
    const double columns[] = {550, 1650, 3300, 4950, 6600};
    for (int c = 0; c < 5; ++c) {
        const RecordingPageSurface::Text *cell = page.find(first[c]);
        ASSERT_NE(cell, nullptr) << c;
        EXPECT_EQ(cell->x, columns[c]) << c;
        EXPECT_EQ(cell->page, 0);
        EXPECT_EQ(cell->points, 10);
    }
    const RecordingPageSurface::Text *last = page.find("n100");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 1);
    // The header again at the top margin, its rule under it.
    ASSERT_NE(page.find("Note.", 1), nullptr);
    EXPECT_EQ(page.find("Note.", 1)->y, 500);
    bool headerRule = false;
    for (const RecordingPageSurface::Line &l : page.lines)
        headerRule |= l.page == 1 && l.y1 == 500 + 120 + 60 && l.x1 == 550 && l.x2 == 10450;
    EXPECT_TRUE(headerRule);
    EXPECT_EQ(page.find("No Test Data"), nullptr);
}

// A long report lets the events through before its first page, while it makes and measures its
// rows; a note typed in such a break (committed from the grid's editor) is the document's at once
// but changes no row: the report lists the records as they stood when it started.
TEST_F(PhotometryTest, ReportTakesBreaksBeforeItsRowsAndListsTheRecordsItStartedWith)
{
    constexpr int kRecords = 50, kNoteColumn = 5;
    std::vector<BasFileRecord> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back({500.0 + i, 5000, 50000, 0, QStringLiteral("n%1").arg(i + 1)});
    auto doc = makeDocument();
    ASSERT_TRUE(doc->mmuOpenFile(writeBas("fifty.bas", records)));

    RecordingPageSurface page;
    int breaksBeforeRows = 0;
    page.setBreak([&] {
        if (page.find("n1") == nullptr)
            ++breaksBeforeRows;
        if (breaksBeforeRows == 1)
            Q_EMIT doc->grid().cellEdited(kRecords, kNoteColumn, QStringLiteral("typed"));
    });
    doc->PrintReportOn(page, QStringLiteral("Halvex"));
    EXPECT_GE(breaksBeforeRows, 2 * kRecords); // each row made, then measured
    EXPECT_EQ(doc->record(kRecords - 1).Note, "typed");
    EXPECT_NE(page.find("n50"), nullptr);
    EXPECT_EQ(page.find("typed"), nullptr);
}

TEST_F(PhotometryTest, ReportPrintsToPdf)
{
    main->settings().WriteSetting("Option", "Opearator", "Ann");
    auto doc = makeDocument();
    const QString pdf = dir.filePath("report.pdf");
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    dialogs->paths = {pdf};
    doc->PrintReport();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfText(pdf);
    for (const QString &t : {QStringLiteral("Photometry Test Report"), QStringLiteral("File Name:Photometry 1"),
                             QStringLiteral("Test Time:"), QStringLiteral("Operator:Ann"),
                             "Software Version:" + QCoreApplication::applicationName() + " V" + ProgramVersionText(),
                             QStringLiteral("Test Record List."), QStringLiteral("No Test Data")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
}
