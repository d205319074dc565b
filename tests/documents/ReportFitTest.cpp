// Every report kind on A4, Letter and A5 (and A5 across) with long names, notes and captions:
// every text and picture lies inside the printable area and no two texts overlap.
#include "../service/ServiceTestFixture.h"
#include "WaitLimits.h"

#include "RecordingPageSurface.h"
#include "../support/PaintRecorder.h"
#include "WlsTestFiles.h"
#include "app/PageSurface.h"
#include "app/Settings.h"
#include "datafiles/ProgramVersion.h"
#include "datafiles/BasicFile.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/common/ReportPrinting.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/wavelength_scan/FrmWLS.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace halvex;

namespace {

// Shared by the document builders, so every report prints names and notes longer than a typical
// table cell.
const QString kLongName = QStringLiteral("Sample taken from the second reactor after filtration");
const QString kLongNote = QStringLiteral("diluted 1:10 with phosphate buffer, read twice after ten minutes at room temperature");
// Texts of more than 100 characters.
const QString kVeryLongName = QStringLiteral("Second reactor sample after filtration through the coarse and the fine membrane, batch 2026-03 of March");
// Built on kLongNote, so it starts like the shorter note and passes 100 characters in total.
const QString kVeryLongNote = kLongNote + QStringLiteral(", then kept in the dark at four degrees until read");
const QString kLongCaption = QStringLiteral("Long report caption of a series of measurements 2026-03-07.dat");

// Fixture over ServiceDialogTest. SetUp runs without an instrument and stores long operator and
// department settings. Each builder below writes a data file into the fixture's dir (or sets the
// state directly), opens it in a shown document and returns that document owned.
class ReportFitTest : public ServiceDialogTest {
protected:
    void SetUp() override
    {
        withoutInstrument();
        // These long values are what the report heads print; LongHeadTextsWrapOntoMoreLines
        // replaces them with longer ones.
        main->settings().WriteSetting("Option", "Opearator", "Operator with a rather long name of the laboratory");
        main->settings().WriteSetting("Option", "Department", "Department of analytical chemistry, second floor");
    }

    // The builders copy it into setWindowTitle when they run, so a test that changes it must do so
    // before calling kinds() or a builder.
    QString caption = kLongCaption; // the documents' window title, their file name in the head

    // A report kind: makes its document and prints it on the page.
    struct Kind {
        const char *name;
        std::function<void(PageSurface &)> print;
    };

    // Takes ownership at once, then gives the window a fixed 1000 x 600 size and shows it, so
    // every document is printed from the same window size.
    template <typename Doc>
    std::shared_ptr<Doc> show(Doc *doc)
    {
        std::shared_ptr<Doc> owned(doc);
        owned->resize(1000, 600);
        owned->show();
        return owned;
    }

    std::shared_ptr<FrmWLS> wavelengthScan()
    {
        // Writes a 201-point test scan and opens it, finds its peaks, and turns on all four print
        // sections before setting the caption.
        auto doc = show(new FrmWLS(*main));
        const QString path = dir.filePath("scan.wls");
        EXPECT_TRUE(WriteWlsScan(path, MakeTestScan(201)));
        doc->mmuOpenFile(path);
        doc->FindPeak();
        doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintMaxMinAverage = doc->PrintAllData = true;
        doc->PrintDataIntervalIndex = 0;
        doc->setWindowTitle(caption);
        return doc;
    }

    std::shared_ptr<FrmTS> timeScan()
    {
        auto doc = show(new FrmTS(*main));
        // Time-scan data built in memory: a working wavelength of 546, display mode 1, a blank,
        // and 120 points.
        TimeScanFileData d;
        d.WorkWL = 546.0;
        d.TS_EndSecond = 100000;
        d.IntervalSecond = 3;
        d.DisplayMode = 1;
        d.TS_AbsTop = 3.0;
        d.TS_TransTop = 100.0;
        d.blank.gain = 2;
        d.blank.referenceEnergy = 10100;
        d.blank.darkEnergy = 100;
        // The first value of each point cycles through 17 steps of 40 from 2000 (2000, 2040 …
        // 2640), and the second rises by 1000 per point (0 … 119000).
        for (int i = 0; i < 120; ++i)
            d.points.push_back({2000 + 40 * (i % 17), 1000.0 * i});
        const QString path = dir.filePath("kinetics.tis");
        EXPECT_TRUE(WriteTimeScanFile(path, d));
        doc->mmuOpenFile(path);
        doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintAllData = true;
        doc->setWindowTitle(caption);
        return doc;
    }

    std::shared_ptr<FrmBasic> photometry()
    {
        auto doc = show(new FrmBasic(*main));
        // Sixty records, each carrying the long note; RecordNo in the parameters is set to the
        // record count before the file is written.
        BasicFileContents contents;
        for (int i = 0; i < 60; ++i)
            contents.records.push_back({500.0 + i, 20000, 30000, 100, kLongNote});
        contents.param.RecordNo = int32_t(contents.records.size());
        const QString path = dir.filePath("photometry.bas");
        EXPECT_TRUE(BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(caption);
        return doc;
    }

    std::shared_ptr<FrmMulti> multiWavelength(int wavelengths = 15, const QString &name = kLongName)
    {
        auto doc = show(new FrmMulti(*main));
        MultiSetup s;
        s.MULTI_WorkWLNo = wavelengths;
        // All 15 slots are filled whatever count is used: wavelengths 700, 680 … 420, with
        // parameter -0.5 in slot 1 and 1.0 elsewhere.
        for (size_t k = 0; k < 15; ++k) {
            s.WorkWaveLength[k] = 700.0 - 20.0 * double(k);
            s.WorkParameter[k] = k == 1 ? -0.5 : 1.0;
        }
        // Forty records, each with the same name, every absorbance 1.25 and the result -123.456,
        // the text the A5 test looks for on row 1.
        std::vector<MulFileRecord> records(40);
        for (MulFileRecord &r : records) {
            r.Name = name;
            r.Abs.fill(1.25);
            r.Result = -123.456;
        }
        const QString path = dir.filePath("multi.mul");
        EXPECT_TRUE(WriteMultiDocumentFile(path, s, records));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(caption);
        return doc;
    }

    std::shared_ptr<FrmDNA> dnaProtein(const QString &name = kLongName, const QString &note = kLongNote)
    {
        auto doc = show(new FrmDNA(*main));
        DnaSetup s;
        // Four analysis wavelengths, the last 0, and four factors. The 60 identical records carry
        // a DNA value that the A5 test expects printed as " 12345.7" once per row.
        s.AnalysisWaveLength = {260, 280, 320, 0};
        s.DNA_F1 = 62.9, s.DNA_F2 = 36, s.DNA_F3 = 1552, s.DNA_F4 = 757.3;
        s.DNA_Option = 1;
        std::vector<DnaFileRecord> records(60);
        for (DnaFileRecord &r : records) {
            r.Name = name;
            r.Note = note;
            r.Abs = {1.5, 1.25, 0.125, 0};
            r.DNA = 12345.678;
            r.Protein = -2345.678;
            r.Ratio = 1.8;
        }
        const QString path = dir.filePath("dna.dna");
        EXPECT_TRUE(WriteDnaDocumentFile(path, s, records));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(caption);
        return doc;
    }

    std::shared_ptr<FrmQua> quantitation(int wavelengths)
    {
        // The quantitation window factories are registered with the main window before the
        // document is made.
        RegisterQuantitation(main->windowFactories());
        auto doc = show(new FrmQua(*main));
        FrmQua &q = *doc;
        q.setWindowTitle(caption);
        // The method is set on the document directly, without a file. It has six standards, with
        // absorbances 0, 0.125 … 0.625 on all three rows and concentrations 0, 1234.5678 …
        // 6172.839, and four coefficients K0 to K3.
        q.QUA_WaveLength_No = wavelengths;
        q.QUA_FittingLine = 3;
        q.QUA_SampleNO = 6;
        q.StdCount = 6;
        for (size_t i = 0; i < 6; ++i) {
            q.StdName[i] = kLongName;
            q.StdAbs[0][i] = q.StdAbs[1][i] = q.StdAbs[2][i] = 0.125 * double(i);
            q.StdConc[i] = 1234.5678 * double(i);
        }
        q.QUA_Sample_K0 = 0.1;
        q.QUA_Sample_K1 = 1.0 / 3;
        q.QUA_Sample_K2 = -0.012345;
        q.QUA_Sample_K3 = 0.000123;
        q.QUA_Sample_Enabled = true; // the picture shows the curve and its equation
        q.QUA_ConcUnit = QStringLiteral("mg/ml");
        q.MethodWaveLength = {546, 620.5, 700};
        // Fills the record under measurement and then raises QUA_RecordNo, sixty times over, with
        // the long name and note on each.
        for (int i = 0; i < 60; ++i) {
            QuaSampleRecord &r = q.recordUnderMeasurement();
            r.Name = kLongName;
            r.Note = kLongNote;
            r.Abs = {1.2, 1.1, 0.1, 7, 8, 9};
            r.Conc = 12345.678;
            ++q.QUA_RecordNo;
        }
        // The standard grid is built last, once every standard and sample value above is in place.
        q.SetupStandardGrid();
        return doc;
    }

    // Each lambda owns its document through the shared_ptr it captures, so the documents live as
    // long as the returned vector. All seven are built at once, each reading the fixture's caption
    // as it stands.
    std::vector<Kind> kinds()
    {
        return {
            {"wavelength scan", [d = wavelengthScan()](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"time scan", [d = timeScan()](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"photometry", [d = photometry()](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"multi-wavelength", [d = multiWavelength()](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"DNA/protein", [d = dnaProtein()](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"quantitation, one wavelength", [d = quantitation(1)](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"quantitation, two wavelengths", [d = quantitation(2)](PageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
        };
    }
};

// Metrics of a wide printer font: a character 0.6 em wide, lines 1.2 em high (twips per point).
constexpr double kCharTwips = 12, kLineTwips = 24;
// The least space between a text and the printable area's edge: 10 points.
constexpr double kEdgeTwips = 200;

// The rectangle a recorded text covers.
QRectF Box(const RecordingPageSurface::Text &t)
{
    // The width is characters × points × 12 twips and the height is points × 24. For example,
    // "No." at 10 points covers 360 by 240 twips.
    return {t.x, t.y, kCharTwips * t.points * double(t.text.size()), kLineTwips * t.points};
}

using Paper = std::pair<QPageSize::PageSizeId, QPageLayout::Orientation>;

std::string PaperName(const Paper &paper)
{
    // Names the paper for the trace, adding " landscape" for the turned orientation.
    return QPageSize(paper.first).name().toStdString() + (paper.second == QPageLayout::Landscape ? " landscape" : "");
}

// A page of the paper's printable size with the wide font's metrics.
void SetUpPage(RecordingPageSurface &page, const QPageLayout &setup, const Paper &paper)
{
    // Copies the printer's layout so its margins stay, then changes only the size and orientation.
    // The paint rectangle in points, times 20, gives the page's printable width and height in
    // twips.
    QPageLayout layout = setup;
    layout.setPageSize(QPageSize(paper.first));
    layout.setOrientation(paper.second);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    page.width = area.width() * 20;
    page.height = area.height() * 20;
    page.charTwipsPerPoint = kCharTwips;
    page.lineTwipsPerPoint = kLineTwips;
}

// The texts of a page, top to bottom.
std::vector<const RecordingPageSurface::Text *> TextsOnPage(const RecordingPageSurface &page, int number)
{
    // Empty texts are left out since nothing is drawn for them. stable_sort keeps the printed
    // order among texts at one height, so front and back are the page's first and last texts.
    std::vector<const RecordingPageSurface::Text *> texts;
    for (const RecordingPageSurface::Text &t : page.texts)
        if (t.page == number && !t.text.isEmpty())
            texts.push_back(&t);
    std::stable_sort(texts.begin(), texts.end(), [](auto *a, auto *b) { return a->y < b->y; });
    return texts;
}

// Column titles and section titles stand over at least one row on their page, and a page that
// a table runs on to starts with the column titles (or a section title, bold); a page may also
// start with a picture that moved to it.
void ExpectTablesKeepTheirTitles(const RecordingPageSurface &page)
{
    // The loop covers page numbers 0 through page.page inclusive, and each of them must hold at
    // least one text.
    for (int p = 0; p <= page.page; ++p) {
        const auto texts = TextsOnPage(page, p);
        ASSERT_FALSE(texts.empty()) << "page " << p;
        // A page listed in picturePages may start with a picture that moved to it, so the start
        // check below is skipped for it.
        const bool picture = std::count(page.picturePages.begin(), page.picturePages.end(), p) > 0;
        // A page starts with column titles, or with a section title right above them.
        if (p > 0 && !picture) {
            const auto titles = std::find_if(texts.begin(), texts.end(), [](auto *t) { return t->text == "No."; });
            // The first column titles must lie within three of their lines below the page's top
            // text. At 10 points that is 720 twips, room for a section title above them.
            EXPECT_TRUE(titles != texts.end() && (*titles)->y - texts.front()->y <= 3 * kLineTwips * (*titles)->points)
                << "page " << p << " starts with \"" << texts.front()->text.toStdString() << "\"";
        }
        const RecordingPageSurface::Text *last = texts.back();
        // A page must not end with a bold text or with column titles, which would leave them apart
        // from the rows below them.
        EXPECT_FALSE(last->bold || last->text == "No.") << "page " << p << " ends with \"" << last->text.toStdString() << "\"";
        for (const RecordingPageSurface::Text *t : texts) {
            if (t->text != "No.")
                continue;
            // A row below means any other text in the same column (the same x) lower on the same
            // page.
            const bool rowBelow = std::any_of(texts.begin(), texts.end(),
                                              [t](auto *u) { return u->x == t->x && u->y > t->y && u->text != "No."; });
            EXPECT_TRUE(rowBelow) << "column titles without a row at " << t->y << " on page " << p;
        }
    }
}

// A table cell (10 points or less) printed on two lines (the same column one line apart) would
// not have fitted on one: before the nearest column of its size to its right, or the end of
// the page's rules.
void ExpectWrapsOnlyWhereNeeded(const RecordingPageSurface &page)
{
    // Counting goes on past five, but only the first five misfits are reported.
    int failures = 0;
    for (const RecordingPageSurface::Text &a : page.texts) {
        if (a.points > 10)
            continue;
        // The limit starts at the right end of the page's rightmost horizontal rule. It then
        // shrinks to one character's width before each same-sized text further right. With no
        // rules on the page it stays 0, so no wrap is reported there.
        double right = 0;
        for (const RecordingPageSurface::Line &l : page.lines)
            if (l.page == a.page && l.y1 == l.y2)
                right = std::max(right, l.x2);
        const double line = kLineTwips * a.points, gap = kCharTwips * a.points;
        for (const RecordingPageSurface::Text &b : page.texts)
            if (b.page == a.page && b.points == a.points && b.x > a.x)
                right = std::min(right, b.x - gap);
        for (const RecordingPageSurface::Text &b : page.texts) {
            // b continues a when it stands in the same column exactly one line lower (within a
            // twip) at the same size. At 8 points one line is 192 twips.
            if (b.page != a.page || b.x != a.x || std::abs(b.y - a.y - line) > 1 || b.points != a.points || b.text.isEmpty())
                continue;
            // A blank is put between the lines unless the second starts with '(', as in a title
            // like "Wavelength(nm)" broken before its unit.
            const QString joined = a.text + (b.text.startsWith('(') ? "" : " ") + b.text;
            // The extra twip forgives rounding; a wrap is a fault only if the joined text would
            // have ended before the limit.
            if (a.x + kCharTwips * a.points * double(joined.size()) <= right + 1 && failures++ < 5)
                ADD_FAILURE() << "\"" << a.text.toStdString() << "\" / \"" << b.text.toStdString() << "\" fit on one line at "
                              << a.x << ", " << a.y << " on page " << a.page;
        }
    }
}

// Every text of a picture stands whole inside the picture (its clip, for one drawn in a clip)
// and inside the printable area: nothing of it is cut.
void ExpectPicturesWhole(const RecordingPageSurface &page)
{
    const QRectF printable(0, 0, page.width, page.height);
    for (const QPicture &picture : page.pictures) {
        // Replays each stored picture through a painter onto a recorder, so its texts can be
        // checked one by one with their boxes and clips.
        test::PaintRecorder drawn;
        QPainter painter(&drawn);
        painter.drawPicture(0, 0, picture);
        painter.end();
        for (const test::PaintRecorder::Text &t : drawn.texts) {
            // A text drawn without a clip is held to the printable area alone. One unit of slack
            // on each side forgives rounding of the box.
            const QRectF whole = (t.clip.isNull() ? printable : t.clip).adjusted(-1, -1, 1, 1);
            EXPECT_TRUE(whole.contains(t.box) && printable.contains(t.box))
                << "\"" << t.text.toStdString() << "\" at " << t.box.left() << ", " << t.box.top() << " to "
                << t.box.right() << ", " << t.box.bottom() << " in a picture from " << whole.left() << ", "
                << whole.top() << " to " << whole.right() << ", " << whole.bottom();
        }
    }
}

// Every text and picture lies inside the printable area, at least 10 points from its edge, and
// no two texts overlap.
void ExpectInsideTheAreaAndApart(const RecordingPageSurface &page)
{
    const QRectF printable(0, 0, page.width, page.height);
    // Texts must keep kEdgeTwips (10 points) off every edge. On a page 8000 twips wide that leaves
    // x from 200 to 7800.
    const QRectF inside = printable.adjusted(kEdgeTwips, kEdgeTwips, -kEdgeTwips, -kEdgeTwips);
    for (const QPicture &picture : page.pictures) {
        // An invalid bounding rectangle means the picture's extent is not known, so only its texts
        // are checked, in ExpectPicturesWhole.
        if (picture.boundingRect().isValid()) { // not known for every picture
            EXPECT_TRUE(inside.contains(picture.boundingRect()))
                << picture.boundingRect().left() << ", " << picture.boundingRect().right();
        }
    }
    ExpectPicturesWhole(page);
    int failures = 0;
    // Checking stops after five failures, so one bad layout does not flood the log.
    for (qsizetype i = 0; i < page.texts.size() && failures < 5; ++i) {
        const RecordingPageSurface::Text &a = page.texts.at(i);
        if (a.text.isEmpty())
            continue; // nothing is drawn
        const QRectF box = Box(a);
        // Half a twip of slack on each side, since positions are whole twips.
        if (!inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) {
            ADD_FAILURE() << "within 10 points of the edge: \"" << a.text.toStdString() << "\" at " << a.x << ", "
                          << a.y << " on page " << a.page;
            ++failures;
        }
        for (qsizetype j = i + 1; j < page.texts.size() && failures < 5; ++j) {
            const RecordingPageSurface::Text &b = page.texts.at(j);
            // Every later text is compared with a. Only pairs on one page count, and an overlap
            // must be more than a twip both across and down.
            const QRectF both = box.intersected(Box(b));
            // Positions are whole twips: a twip of overlap is rounding.
            if (a.page == b.page && both.width() > 1 && both.height() > 1) {
                ADD_FAILURE() << "\"" << a.text.toStdString() << "\" at " << a.x << ", " << a.y << " under \""
                              << b.text.toStdString() << "\" at " << b.x << ", " << b.y << " on page " << a.page;
                ++failures;
            }
        }
    }
}

TEST_F(ReportFitTest, EveryTextInsideThePrintableAreaAndNoneOnAnother)
{
    // The printer's layout supplies the margins for each paper in the loop.
    const QPageLayout setup = main->printer().pageLayout();
    // Each document is built once and printed again for every paper, each time onto a fresh, empty
    // recording page.
    const std::vector<Kind> all = kinds();
    const Paper papers[] = {
        {QPageSize::A4, QPageLayout::Portrait},
        {QPageSize::Letter, QPageLayout::Portrait},
        {QPageSize::A5, QPageLayout::Portrait},
        {QPageSize::A5, QPageLayout::Landscape},
    };
    for (const Paper &paper : papers) {
        for (const Kind &kind : all) {
            SCOPED_TRACE(PaperName(paper) + ", " + kind.name);
            RecordingPageSurface page;
            SetUpPage(page, setup, paper);
            kind.print(page);
            ASSERT_FALSE(page.texts.isEmpty());
            ExpectInsideTheAreaAndApart(page);
            ExpectTablesKeepTheirTitles(page);
            ExpectWrapsOnlyWhereNeeded(page);
        }
    }
}

// With texts of more than 100 characters on A5 the numbers keep their width and stay whole,
// the texts take the rest, and every row stands on one line where its texts fit.
TEST_F(ReportFitTest, LongTextsOnA5TakeTheRoomTheNumbersLeave)
{
    const QPageLayout setup = main->printer().pageLayout();
    const Paper a5{QPageSize::A5, QPageLayout::Portrait};
    {
        SCOPED_TRACE("DNA/protein");
        RecordingPageSurface page;
        SetUpPage(page, setup, a5);
        // Built here with the very long texts instead of through kinds(), and printed straight
        // onto the A5 page.
        dnaProtein(kVeryLongName, kVeryLongNote)->PrintReportOn(page, "Halvex");
        const RecordingPageSurface::Text *name = page.find("Name"), *note = page.find("Note");
        ASSERT_TRUE(name && note);
        int numbers = 0, nameLines = 0, noteLines = 0;
        for (const RecordingPageSurface::Text &t : page.texts) {
            // Counts cover all pages. The booleans add as 0 or 1, and a text whose x equals the
            // column title's x counts as a line of that column, the title itself excepted.
            numbers += t.text == " 12345.7";
            nameLines += t.x == name->x && t.text != "Name";
            noteLines += t.x == note->x && t.text != "Note";
        }
        EXPECT_EQ(numbers, 60); // every DNA value whole, on its row's first line
        // Name and note share the room by their lengths: their cells take about as many lines.
        EXPECT_LE(std::abs(nameLines - noteLines), 2 * 60);
        EXPECT_GT(std::min(nameLines, noteLines), 60);
        // The formula lines break between terms only.
        for (const RecordingPageSurface::Text &t : page.texts)
            if (t.points == 12 && t.y < name->y && t.page == 0) {
                // No formula line may end in the multiplication sign or in "[Abs", either of which
                // would split a term.
                EXPECT_FALSE(t.text.endsWith(QString::fromUtf8("×")) || t.text.endsWith("[Abs")) << t.text.toStdString();
            }
    }
    {
        SCOPED_TRACE("multi-wavelength");
        RecordingPageSurface page;
        SetUpPage(page, setup, a5);
        // Three wavelengths leave room for a name column, in which the very long name has to wrap.
        multiWavelength(3, kVeryLongName)->PrintReportOn(page, "Halvex");
        const RecordingPageSurface::Text *number = page.find("No."), *result = page.find("Result");
        ASSERT_TRUE(number && result);
        EXPECT_EQ(result->y, number->y); // the titles on one line
        const RecordingPageSurface::Text *first = page.find("1"), *value = page.find("-123.456");
        ASSERT_TRUE(first && value);
        // The first row's number and its result stand on one line even though its name takes
        // several.
        EXPECT_EQ(value->y, first->y);
        // The name is printed whole over its lines, not cut.
        QStringList nameLines;
        for (const RecordingPageSurface::Text &t : page.texts)
            if (t.page == first->page && t.x == page.find("Name")->x && t.y >= first->y && t.y < page.find("2")->y)
                nameLines << t.text;
        // Joined with single blanks, the lines must give back the name exactly, so it may break
        // only at blanks.
        EXPECT_EQ(nameLines.join(' '), kVeryLongName);
    }
    // The head's cells go on two lines rather than lose their ends.
    const std::pair<const char *, std::function<void(RecordingPageSurface &)>> heads[] = {
        {"photometry", [d = photometry()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex Basic"); }},
        {"wavelength scan", [d = wavelengthScan()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex Basic"); }},
        {"time scan", [d = timeScan()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex Basic"); }},
        {"quantitation", [d = quantitation(1)](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex Basic"); }},
    };
    for (const auto &[kind, print] : heads) {
        SCOPED_TRACE(kind);
        RecordingPageSurface page;
        SetUpPage(page, setup, a5);
        print(page);
        // The last text starting with "Software Version" is kept; only its presence is checked.
        const RecordingPageSurface::Text *label = nullptr;
        for (const RecordingPageSurface::Text &t : page.texts)
            if (t.text.startsWith("Software Version"))
                label = &t;
        ASSERT_NE(label, nullptr);
        bool versionWhole = false;
        for (const RecordingPageSurface::Text &t : page.texts)
            versionWhole |= t.page == 0 && t.text.contains("Halvex Basic") && t.text.endsWith(ProgramVersionText());
        EXPECT_TRUE(versionWhole);
    }
}

// Head texts longer than their boxes (a 129-character file name, a 110-character operator and
// department) wrap onto more lines: every character stays, on each of six papers.
TEST_F(ReportFitTest, LongHeadTextsWrapOntoMoreLines)
{
    // Set before kinds() because the builders read the caption then. It is 129 characters with no
    // blank, so it can only wrap between characters.
    caption = QStringLiteral("Calibration_of_the_second_reactor_after_filtration_through_the_coarse_and_the_fine_membrane_"
                             "batch_2026-03_of_March_series_007.dna");
    // The 38-character pattern three times gives 114 characters, cut to 110. The department's
    // 36-character pattern four times gives 144, also cut to 110.
    const QString operatorName = QString(QStringLiteral("Operator-of-the-analytical-laboratory-")).repeated(3).left(110);
    const QString department = QString(QStringLiteral("Department of analytical chemistry, ")).repeated(4).left(110);
    ASSERT_EQ(caption.size(), 129);
    main->settings().WriteSetting("Option", "Opearator", operatorName);
    main->settings().WriteSetting("Option", "Department", department);
    const QPageLayout setup = main->printer().pageLayout();
    const std::vector<Kind> all = kinds();
    const Paper papers[] = {
        {QPageSize::A4, QPageLayout::Portrait}, {QPageSize::A4, QPageLayout::Landscape},
        {QPageSize::Letter, QPageLayout::Portrait}, {QPageSize::Letter, QPageLayout::Landscape},
        {QPageSize::A5, QPageLayout::Portrait}, {QPageSize::A5, QPageLayout::Landscape},
    };
    // Blanks are removed before comparing, because wrapping may drop them at a line break or add
    // them.
    const auto withoutBlanks = [](QString text) { return text.remove(QLatin1Char(' ')); };
    for (const Paper &paper : papers) {
        for (const Kind &kind : all) {
            SCOPED_TRACE(PaperName(paper) + ", " + kind.name);
            RecordingPageSurface page;
            SetUpPage(page, setup, paper);
            kind.print(page);
            ExpectInsideTheAreaAndApart(page);
            QString printed; // the first page's texts in the order printed
            for (const RecordingPageSurface::Text &t : page.texts)
                if (t.page == 0)
                    printed += t.text;
            // No ellipsis may appear: texts must wrap onto more lines, not be shortened.
            EXPECT_FALSE(printed.contains(QChar(0x2026)));
            printed = withoutBlanks(printed);
            for (const QString &text : {caption, operatorName, department})
                EXPECT_TRUE(printed.contains(withoutBlanks(text))) << text.toStdString();
        }
    }
}

// A page of a PDF file that notes every text it prints, with its size and width.
class NotingPdfPage final : public PageSurface {
public:
    // Width and height come from the PDF surface's measures at the moment of drawing, so they
    // reflect the font then in force.
    struct Text {
        double x, y, width, height, points;
        int page;
        QString text;
    };
    std::vector<Text> texts;

    // Forwards every call to a PainterPageSurface on the same painter and device. The drawing
    // state set on this page is copied across just before each draw.
    NotingPdfPage(QPainter &painter, QPagedPaintDevice &device) : m_pdf(painter, device) {}
    void setFont(const QFont &font) override { m_pdf.setFont(font); }
    QFont font() const override { return m_pdf.font(); }
    double textWidth(const QString &text) const override { return m_pdf.textWidth(text); }
    double textHeight(const QString &text) const override { return m_pdf.textHeight(text); }
    void drawText(double x, double y, const QString &text) override
    {
        // Noted before drawing, with the page counter as it stands.
        texts.push_back({x, y, textWidth(text), textHeight(text), font().pointSizeF(), m_page, text});
        m_pdf.ForeColor = ForeColor;
        m_pdf.drawText(x, y, text);
    }
    void drawLine(double x1, double y1, double x2, double y2, const QColor &color) override
    {
        m_pdf.DrawWidth = DrawWidth;
        m_pdf.DrawStyle = DrawStyle;
        m_pdf.drawLine(x1, y1, x2, y2, color);
    }
    void paintInTwips(const std::function<void(QPainter &)> &paint) override { m_pdf.paintInTwips(paint); }
    double twipsPerPixelX() const override { return m_pdf.twipsPerPixelX(); }
    double pageWidth() const override { return m_pdf.pageWidth(); }
    double pageHeight() const override { return m_pdf.pageHeight(); }

protected:
    bool startPage() override
    {
        // The counter rises before the new page is asked for, so texts drawn after this call carry
        // the new number.
        ++m_page;
        return m_pdf.newPage();
    }

private:
    PainterPageSurface m_pdf;
    int m_page = 0;
};

QString PdfText(const QString &pdf)
{
    QProcess p;
    // pdftotext -raw writes the text in content order to standard output ("-"). If it fails, the
    // output is empty and the count check below fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word longer than its column (116 letters, no blank) breaks between characters and Chinese
// text between its characters: on A4 and A5 the photometry table's cells stay at 8 points or
// more, inside the page and apart, and every character of every note is printed.
TEST_F(ReportFitTest, UnbreakableWordsAndChineseTextBreakBetweenCharacters)
{
    QString word;
    // 116 letters a, b … z repeated (four full alphabets and twelve letters) with no blank, so
    // only a break between characters can fit it into the column.
    for (int i = 0; i < 116; ++i)
        word += QChar(u'a' + i % 26);
    // A Chinese text repeated and cut to exactly 60 characters.
    const QString chinese = QString::fromUtf8("样品在第二反应器过滤后取出，用磷酸盐缓冲液稀释十倍，室温放置十分钟后读两次。").repeated(2).left(60);
    ASSERT_EQ(chinese.size(), 60);
    const std::pair<const char *, QString> notes[] = {{"unbreakable word", word}, {"Chinese", chinese}};
    const Paper papers[] = {{QPageSize::A4, QPageLayout::Portrait}, {QPageSize::A5, QPageLayout::Portrait}};
    const QPageLayout setup = main->printer().pageLayout();
    constexpr int kRows = 40;
    for (const Paper &paper : papers) {
        for (const auto &[name, note] : notes) {
            SCOPED_TRACE(PaperName(paper) + ", " + name);
            const QString path = dir.filePath(QStringLiteral("table.pdf"));
            QPdfWriter writer(path);
            writer.setResolution(600);
            QPageLayout layout = setup;
            layout.setPageSize(QPageSize(paper.first));
            layout.setOrientation(paper.second);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            NotingPdfPage page(painter, writer);
            // The report font is set before any width is measured or column placed.
            SetReportFont(page, main->uiFont());
            const double w = page.pageWidth();
            PrintedTable table;
            // Columns start at 1/20, 3/20, 6/20, 9/20 and 12/20 of the page width, and the rules
            // end at 19/20. With w = 11000, the note column runs from 6600 to 10450.
            for (int k : {1, 3, 6, 9, 12})
                table.columns.push_back(PageTwips(k * w / 20));
            table.ruleEnd = PageTwips(19 * w / 20);
            table.headers = {"No.", "Wavelength(nm)", "Abs", "Trans(%T)", "Note."};
            for (int r = 1; r <= kRows; ++r)
                table.rows.push_back({QString::number(r), "546.0", "1.250", "5.6", note});
            // complete must be true, meaning every one of the 40 rows was printed.
            ASSERT_TRUE(PrintTable(page, 1000, table).complete);
            ASSERT_TRUE(painter.end());

            int failures = 0;
            for (size_t i = 0; i < page.texts.size() && failures < 5; ++i) {
                const NotingPdfPage::Text &a = page.texts[i];
                const QRectF box(a.x, a.y, a.width, a.height);
                // Each text must be 8 points or more and lie within the page, in the surface's own
                // units.
                if (a.points < 8 || !QRectF(0, 0, w, page.pageHeight()).contains(box)) {
                    ADD_FAILURE() << a.points << " points at " << a.x << ", " << a.y << ": " << a.text.toStdString();
                    ++failures;
                }
                for (size_t j = i + 1; j < page.texts.size() && failures < 5; ++j) {
                    const NotingPdfPage::Text &b = page.texts[j];
                    const QRectF both = box.intersected(QRectF(b.x, b.y, b.width, b.height));
                    if (a.page == b.page && both.width() > 1 && both.height() > 1 && failures++ < 5)
                        ADD_FAILURE() << "\"" << a.text.toStdString() << "\" under \"" << b.text.toStdString() << "\"";
                }
            }
            // Whitespace is stripped from the extracted text, so a note broken over lines reads as
            // one string; each row must give it once.
            const QString printed = PdfText(path).remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_EQ(printed.count(note), kRows) << printed.toStdString();
        }
    }
}

// A text of a PDF file as pdftohtml reads it: its box in points on its page and its size.
struct PdfLine {
    int page;
    QRectF box;
    double points;
    QString text;
};

// Runs pdftohtml in XML mode at zoom 1, leaving out images, so positions and sizes come in points.
// Fontspec entries map font ids to sizes, and page entries set the current page and its size. Each
// text entry becomes a PdfLine with its inner tags stripped.
std::vector<PdfLine> PdfLines(const QString &pdf, QSizeF &pageSize)
{
    QProcess p;
    p.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-zoom"),
                                          QStringLiteral("1"), QStringLiteral("-stdout"), pdf});
    EXPECT_TRUE(p.waitForFinished(WaitMs(kLongWaitMs)));
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    std::map<QString, double> sizes;
    const QRegularExpression font(R"rx(<fontspec id="(\d+)" size="([\d.]+)")rx");
    for (auto it = font.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes[m.captured(1)] = m.captured(2).toDouble();
    }
    const QRegularExpression page(R"rx(<page number="(\d+)"[^>]* height="([\d.]+)" width="([\d.]+)")rx");
    const QRegularExpression text(R"rx(<text top="(-?[\d.]+)" left="(-?[\d.]+)" width="(-?[\d.]+)" height="(-?[\d.]+)" font="(\d+)">(.*)</text>)rx");
    std::vector<PdfLine> lines;
    int number = 0;
    // Lines are matched one at a time, so a text element must sit on a single line. A text before
    // any page tag gets page 0, and an unknown font id reads as size 0.
    for (const QString &line : xml.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            number = m.captured(1).toInt();
            // The page tag gives the height before the width, so the captures are swapped into
            // QSizeF(width, height).
            pageSize = QSizeF(m.captured(3).toDouble(), m.captured(2).toDouble());
        } else if (const QRegularExpressionMatch t = text.match(line); t.hasMatch()) {
            lines.push_back({number, QRectF(t.captured(2).toDouble(), t.captured(1).toDouble(), t.captured(3).toDouble(),
                                            t.captured(4).toDouble()),
                             sizes[t.captured(5)], t.captured(6).remove(QRegularExpression(QStringLiteral("<[^>]*>")))});
        }
    }
    return lines;
}

// On a custom paper of 90 x 130 mm every report keeps each of its texts on the page, inside
// the printable area, in type of 8 points or more (read back from the PDF file).
TEST_F(ReportFitTest, SmallestPaperHoldsEveryTextAtEightPointsOrMore)
{
    QPageLayout layout = main->printer().pageLayout();
    // A custom 90 x 130 mm paper; the printer's margins still apply, so the printable area is
    // smaller still.
    layout.setPageSize(QPageSize(QSizeF(90, 130), QPageSize::Millimeter, QStringLiteral("90 x 130 mm")));
    layout.setOrientation(QPageLayout::Portrait);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const QString pdf = dir.filePath(QStringLiteral("small.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            PainterPageSurface page(painter, writer);
            kind.print(page);
            ASSERT_TRUE(painter.end());
        }
        QSizeF paper;
        const std::vector<PdfLine> lines = PdfLines(pdf, paper);
        // More than 20 lines read back shows the tool ran and the report printed.
        ASSERT_GT(lines.size(), 20u);
        // 90 mm is 90 / 25.4 × 72 ≈ 255.1 points; one point of slack allows for rounding.
        EXPECT_NEAR(paper.width(), 90 / 25.4 * 72, 1);
        int failures = 0;
        for (const PdfLine &line : lines) {
            // A rotated text's characters come as boxes without width.
            const QRectF area = printable.adjusted(-1, -1, 1, 1);
            // Only the two corners are tested, so a box without width still passes when both
            // corners lie in the area.
            const bool inside = area.contains(line.box.topLeft()) && area.contains(line.box.bottomRight());
            // Up to 50 faults are reported for each report kind, counting both type under 8 points
            // and texts outside the area.
            if ((!inside || line.points < 8) && failures++ < 50)
                ADD_FAILURE() << line.points << " points from " << line.box.left() << ", " << line.box.top() << " to "
                              << line.box.right() << ", " << line.box.bottom() << " on page " << line.page << ": "
                              << line.text.toStdString();
        }
    }
}

} // namespace
