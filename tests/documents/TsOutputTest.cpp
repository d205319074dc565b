// The time-scan window's outputs: the printed report, the picture, text and spreadsheet files.
#include "TsWindowFixture.h"
#include "WaitLimits.h"

#include "../datafiles/ByteBuilder.h"
#include "RecordingPageSurface.h"
#include "documents/common/CurveView.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

// Runs pdftotext with -layout so that a table's cells keep their places on one line, and returns
// what it wrote to standard output. If the wait times out, the expectation fails and only the
// output read so far is returned.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray Unzip(const QString &archive, const QString &member)
{
    // With -p, unzip writes the one archive member to standard output and does not extract it, so
    // an xlsx part can be read as bytes.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return unzip.readAllStandardOutput();
}

QStringList Lines(const QByteArray &bytes)
{
    // A text that ends with CR LF splits into its lines plus one empty string at the end, and
    // takeLast checks that string and drops it.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // every line ends with CR LF
    return lines;
}

int32_t EnergyOf(double abs)
{
    // Inverts absorbance back into an energy between 100 and 10100. Absorbance 0 gives 10100, and
    // 0.5 gives 100 + 10000 × 0.316 ≈ 3262, a transmittance of 31.6 %.
    return int32_t(std::lround(100 + 10000 * std::pow(10.0, -abs)));
}

// The time axis of a drawn frame: the dotted lines inside the frame, and the texts below the
// frame (tick labels and end values) left to right with their centres. The frame is the pair
// of the longest vertical lines.
struct TimeAxis {
    std::vector<double> gridX;
    std::vector<std::pair<double, QString>> texts;
};

TimeAxis TimeAxisOf(const test::PaintRecorder &device)
{
    // First finds the length of the longest vertical line. Any vertical line within one unit of it
    // counts as a side of the frame.
    double longest = 0;
    for (const QLineF &l : device.lines)
        if (l.x1() == l.x2())
            longest = std::max(longest, std::fabs(l.dy()));
    double left = 1e300, right = -1e300, bottom = 0;
    for (const QLineF &l : device.lines)
        if (l.x1() == l.x2() && std::fabs(l.dy()) > longest - 1) {
            left = std::min(left, l.x1());
            right = std::max(right, l.x1());
            // The lowest point of the frame's sides marks where the texts below the axis begin.
            bottom = std::max({bottom, l.y1(), l.y2()});
        }
    TimeAxis axis;
    for (const QLineF &l : device.lines)
        if (l.x1() == l.x2() && l.x1() > left + 1 && l.x1() < right - 1)
            axis.gridX.push_back(l.x1());
    for (const test::PaintRecorder::Text &t : device.texts)
        if (t.box.top() > bottom && t.box.top() < bottom + t.box.height())
            axis.texts.push_back({t.box.center().x(), t.text});
    // Sorting the pairs puts the texts in order by their centre x, from left to right.
    std::sort(axis.texts.begin(), axis.texts.end());
    return axis;
}

// Each grid line of the time axis carries a label centred on it, and its labels and end values
// share one form: all with an exponent (zero as "0") or none.
void ExpectEveryLineLabelledInOneForm(const test::PaintRecorder &device)
{
    const TimeAxis axis = TimeAxisOf(device);
    QStringList texts;
    for (const auto &[x, text] : axis.texts)
        texts << text;
    SCOPED_TRACE(texts.join(QLatin1String(", ")).toStdString());
    EXPECT_FALSE(axis.gridX.empty());
    for (const double line : axis.gridX)
        EXPECT_TRUE(std::any_of(axis.texts.begin(), axis.texts.end(), [&](const auto &t) { return std::fabs(t.first - line) < 2; }))
            << line;
    // Accepts a bare "0" or one nonzero digit with an optional fraction, followed by E, a sign and
    // two or three exponent digits, such as 1.5E+09.
    const QRegularExpression exponent(QStringLiteral("^(0|-?[1-9](\\.[0-9]+)?E[+-][0-9]{2,3})$"));
    // The form is checked only when at least one label uses an exponent. Plain labels pass without
    // any check.
    if (std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.contains('E'); })) {
        for (const QString &t : texts)
            EXPECT_TRUE(exponent.match(t).hasMatch()) << t.toStdString();
    }
}

class TsOutputTest : public TsWindowFixture {
protected:
    // Five points at 0 to 4 s: a valley, a peak and a valley (absorbance 0.2 0 0.5 0 0.2).
    std::unique_ptr<FrmTS> openWaves()
    {
        auto doc = makeDocument();
        doc->mmuOpenFile(writeScan("waves.tis", {EnergyOf(0.2), EnergyOf(0), EnergyOf(0.5), EnergyOf(0), EnergyOf(0.2)}));
        // With a 0.1 threshold, the 0.5 absorbance at index 2 becomes the only peak, and the zero
        // points at 1 and 3 are its valleys.
        doc->setPeakHeight(0.1);
        doc->FindPeak();
        EXPECT_EQ(doc->PeakIndex(), std::vector<int>{2});
        EXPECT_EQ(doc->ValleyIndex(), (std::vector<int>{1, 3}));
        return doc;
    }
};

// The same title row heads both the peak/valley table and the record table in the text export.
const QString kTitles = QStringLiteral("No.\tTime(s)\tAbs\tTrans(%T)\tEnergy\tEnergy(100%T)\tEnergy(0%T)");

TEST_F(TsOutputTest, ReportOfANewDocumentPrintedToPdf)
{
    auto doc = makeDocument();
    const QString pdf = dir.filePath("report.pdf");
    QPrinter &printer = main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The report's save dialog is given the PDF path to return.
    dialogs->paths = {pdf};
    doc->PrintReport();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfText(pdf);
    for (const char *expected : {"Time Scan Test Report", "File name:Kinetics", "Scan Time:0s - 1000s", "Scan Interval:0.2",
                                 "Scan Mode:Abs(0.000Abs - 3.000Abs)", "WaveLength = 546.0 nm", "Second.(s)",
                                 "Peak/Valley Data List", "No Peak/Valley Data"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // MultilineOption lets ^ match at the start of each line. "Peak/Valley Data List" has text
    // before "Data List", so it does not match, and only a heading on its own would.
    EXPECT_FALSE(QRegularExpression("^\\s*Data List", QRegularExpression::MultilineOption).match(text).hasMatch())
        << "the table of all points is off by default";
}

// The blocks on a recording page: the head alone, the empty point table, and a point table
// longer than a page whose numbering goes on without its header.
TEST_F(TsOutputTest, ReportBlocksOnTheRecordingPage)
{
    auto doc = makeDocument();
    doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintAllData = false;
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, QStringLiteral("Halvex Basic"));
        EXPECT_EQ(page.texts.size(), 10); // title and eight cells, the scan time and interval apart
        EXPECT_TRUE(page.pictures.empty());
        EXPECT_NE(page.find("Test Time:2026/3/07/ 14:05"), nullptr);
    }
    doc->PrintAllData = true;
    {
        RecordingPageSurface page;
        doc->PrintReportOn(page, QStringLiteral("Halvex Basic"));
        EXPECT_NE(page.find("Data List"), nullptr);
        EXPECT_NE(page.find("No Data"), nullptr);
    }
    // 150 points at absorbance 0.25 make a table longer than one page.
    std::vector<int32_t> many(150, EnergyOf(0.25));
    doc->mmuOpenFile(writeScan("many.tis", many, 200));
    RecordingPageSurface page;
    doc->PrintReportOn(page, QStringLiteral("Halvex Basic"));
    ASSERT_GE(page.page, 1);
    int previous = 0;
    for (const auto &t : page.texts) {
        // Reads only the texts in the "No." column, leaving out the header cells. The row numbers
        // must then run 1, 2, 3 … across page breaks.
        if (t.x != page.find("No.")->x || t.text == "No." || t.text == "Data List")
            continue;
        EXPECT_EQ(t.text.toInt(), previous + 1) << "page " << t.page;
        // Each row stays at or below 15000 − 15000/30 = 14500.
        EXPECT_LE(t.y, 15000 - 15000 / 30.0) << t.text.toStdString();
        previous = t.text.toInt();
    }
    EXPECT_EQ(previous, 150);
    int headers = 0;
    for (const auto &t : page.texts)
        headers += t.text == "Time(s)";
    EXPECT_EQ(headers, page.page + 1); // on every page the list runs on to
    EXPECT_NE(page.find("0.0 s"), nullptr);
    EXPECT_NE(page.find("0.250"), nullptr);
}

TEST_F(TsOutputTest, TextExportLineByLine)
{
    auto doc = openWaves();
    doc->setWindowTitle(QStringLiteral("waves.tis"));
    dialogs->paths = {dir.filePath("out")};
    doc->mmuFileOutputTXT();
    const QStringList lines = Lines(test::ReadBytes(dir.filePath("out.txt")));
    // The 14 lines are: name, information, peak heading, titles, one peak and two valleys, record
    // heading, titles, and five records.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("waves.tis"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Wavelength: 546.0 nm   Time: 0.0s-1000.0s  Test Mode: Abs Mode  Time:")));
    EXPECT_EQ(lines[2], QStringLiteral("PeaK/Valley Data Record"));
    EXPECT_EQ(lines[3], kTitles);
    // The peak at 2 s has absorbance 0.5 and a transmittance of 10^−0.5 × 100 = 31.6. Its energy
    // is EnergyOf(0.5), between the 100 %T value 10100 and the 0 %T value 100, and two cells are
    // left empty.
    EXPECT_EQ(lines[4], QStringLiteral("1\t2.0\t0.500\t31.6\t\t%1\t10100\t\t100").arg(EnergyOf(0.5)));
    EXPECT_EQ(lines[5], QStringLiteral("2\t1.0\t0.000\t100.0\t\t10100\t10100\t\t100"));
    EXPECT_EQ(lines[6].section('\t', 0, 1), QStringLiteral("3\t3.0"));
    EXPECT_EQ(lines[7], QStringLiteral("Time Scan Data Record"));
    EXPECT_EQ(lines[8], kTitles);
    // Peak rows are numbered from 1, while the record rows start at 0.
    EXPECT_EQ(lines[9].section('\t', 0, 1), QStringLiteral("0\t0.0")); // records numbered from 0
    EXPECT_EQ(lines[13].section('\t', 0, 1), QStringLiteral("4\t4.0"));

    auto empty = makeDocument();
    dialogs->paths = {dir.filePath("empty.txt")};
    empty->mmuFileOutputTXT();
    const QStringList none = Lines(test::ReadBytes(dir.filePath("empty.txt")));
    // An empty document still writes 8 lines. The "No Peak Data." and error lines take the place
    // of both tables.
    ASSERT_EQ(none.size(), 8);
    EXPECT_EQ(none[4], QStringLiteral("No Peak Data."));
    EXPECT_EQ(none[7], QStringLiteral("Error: No Time Scan Data Record!"));
}

TEST_F(TsOutputTest, SpreadsheetReadBack)
{
    auto doc = openWaves();
    doc->setWindowTitle(QStringLiteral("waves.tis"));
    dialogs->paths = {dir.filePath("book")};
    doc->mmuFileOutputXLS();
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book)) << dialogs->messages().join(";").toStdString();
    const QString sheet = QString::fromUtf8(Unzip(book, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(Unzip(book, "xl/sharedStrings.xml"));
    // One peak in row 5, two valleys in 6 and 7, the record table's title in 8, titles in 9,
    // the five records in 10 to 14.
    for (const char *merge : {"A1:G1", "A2:G2", "A3:G3", "A8:G8"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    for (const char *text : {"PeaK/Valley Data Record", "Time Scan Data Record", "Energy(0%T)"})
        EXPECT_TRUE(strings.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(strings.contains("Wavelength: 546.0 nm   Time: 0.0s-1000.0s  Test Mode: Abs Mode  Time:"));
    // Checks B5 = 2 s for the peak, B7 = 3 s for the second valley, and B14 = 4 s for the last
    // record.
    EXPECT_TRUE(QRegularExpression("<c r=\"B5\"[^>]*><v>2</v>").match(sheet).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"B7\"[^>]*><v>3</v>").match(sheet).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"B14\"[^>]*><v>4</v>").match(sheet).hasMatch());
    // The record number in A14 is stored as a shared string (t="s"), not as a number.
    EXPECT_TRUE(QRegularExpression("<c r=\"A14\"[^>]*t=\"s\"").match(sheet).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"G14\"[^>]*><v>100</v>").match(sheet).hasMatch());
    // No cell in row 15 means nothing is written past the fifth record.
    EXPECT_FALSE(sheet.contains("r=\"A15\""));
    EXPECT_TRUE(sheet.contains("activeCell=\"H2\""));
    // The embedded curve picture must begin with the PNG signature bytes.
    EXPECT_TRUE(Unzip(book, "xl/media/image1.png").startsWith("\x89PNG"));

    auto empty = makeDocument();
    dialogs->paths = {dir.filePath("empty")};
    empty->mmuFileOutputXLS();
    const QString emptySheet = QString::fromUtf8(Unzip(dir.filePath("empty.xlsx"), "xl/worksheets/sheet1.xml"));
    // With no data, the two "no data" messages sit in merged rows 5 and 6, and the sheet ends at
    // row 8.
    for (const char *merge : {"A5:G5", "A6:G6"})
        EXPECT_TRUE(emptySheet.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    EXPECT_TRUE(emptySheet.contains("r=\"A8\""));
    EXPECT_FALSE(emptySheet.contains("r=\"A9\""));
}

// Extensions are added unless the name ends in them exactly; No to the overwrite question
// leaves the file.
// Files whose times cross zero by far: the window, after Zoom In and after Zoom Window, and the
// printed report label every grid line of the time axis, in one form with their end values.
TEST_F(TsOutputTest, EveryViewLabelsEachTimeLineInOneForm)
{
    // Each file spans −end to +end seconds, with a point at 0, so the axis crosses zero with very
    // large values.
    for (const double end : {5e14, 1.5e9, 3e7}) {
        SCOPED_TRACE(end);
        auto doc = makeDocument();
        doc->mmuOpenFile(writeScanAt(QStringLiteral("far.tis"), {EnergyOf(0.2), EnergyOf(1), EnergyOf(0.5)}, {-end, 0, end}));
        const auto window = [&] {
            SCOPED_TRACE("window");
            // Copies the scene and then sets its mapping from the view, so each call draws the
            // frame with the view's current mapping after a zoom.
            CurveScene scene = doc->curveView().scene();
            scene.mapping = doc->curveView().mapping();
            test::PaintRecorder device;
            QPainter p(&device);
            RenderCurveFrame(p, scene);
            p.end();
            ExpectEveryLineLabelledInOneForm(device);
        };
        window();
        doc->mmuZoomIn();
        window();
        doc->mmuZoomWindow();
        window();
        RecordingPageSurface page;
        doc->PrintReportOn(page, QStringLiteral("Halvex"));
        // The report holds exactly one picture. It is replayed onto a recorder at the origin so
        // its axis can be read in the same way.
        ASSERT_EQ(page.pictures.size(), 1u);
        test::PaintRecorder printed;
        QPainter p(&printed);
        p.drawPicture(0, 0, page.pictures[0]);
        p.end();
        SCOPED_TRACE("report");
        ExpectEveryLineLabelledInOneForm(printed);
    }
}

TEST_F(TsOutputTest, PictureFileNames)
{
    auto doc = makeDocument();
    doc->setWindowTitle(QStringLiteral("run1.tis"));
    // "result.BMP" does not end in ".bmp" exactly, because the case differs, so the saved file
    // becomes "result.BMP.bmp".
    dialogs->paths = {dir.filePath("result.BMP")};
    doc->mmuFileOutputBMP();
    // The dialog offers the window title with ".bmp" added.
    EXPECT_EQ(dialogs->shown.last().path.section('/', -1), QStringLiteral("run1.tis.bmp"));
    const QString saved = dir.filePath("result.BMP.bmp");
    ASSERT_TRUE(QFileInfo::exists(saved));
    // The saved bitmap has the same pixel size as the curve view's image.
    EXPECT_EQ(QImage(saved).size(), doc->curveView().image().size());

    // An existing file with the content "old" is chosen, and the overwrite question is answered
    // No, so the file's bytes must stay unchanged.
    test::WriteBytes(dir.filePath("kept.bmp"), "old");
    dialogs->paths = {dir.filePath("kept.bmp")};
    dialogs->answers = {CommonDialog::Answer::No};
    doc->mmuFileOutputBMP();
    EXPECT_EQ(test::ReadBytes(dir.filePath("kept.bmp")), QByteArray("old"));
}

} // namespace
} // namespace halvex
