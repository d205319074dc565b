// The time-scan window without an instrument: a new window, files, lists, zoom, peaks, close.
#include "TsWindowFixture.h"

#include "../datafiles/ByteBuilder.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "resources/StringTable.h"

#include <QTest>

#include <cmath>

namespace halvex {
namespace {

class FrmTSTest : public TsWindowFixture {};

// Energy of an absorbance against the fixture's blank (10100 reference, 100 dark).
int32_t EnergyOf(double abs)
{
    return int32_t(std::lround(100 + 10000 * std::pow(10.0, -abs)));
}

TEST_F(FrmTSTest, NewWindowWithoutInstrument)
{
    auto doc = makeDocument();
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Kinetics "));
    EXPECT_EQ(doc->DocumentBlank.gain, 1);
    EXPECT_EQ(doc->DocumentBlank.darkEnergy, 100);
    EXPECT_EQ(doc->DocumentBlank.referenceEnergy, 30000);
    EXPECT_FALSE(doc->BlankDone);
    EXPECT_EQ(doc->CheckFileType(), 2);
    EXPECT_EQ(doc->IntervalMs(), 200); // "Interval Second" 1 is an index
    EXPECT_EQ(setting("Work WaveLength"), QStringLiteral("546"));
    FrmDataTabel &table = doc->dataTable();
    EXPECT_EQ(table.tabCount(), 2);
    EXPECT_EQ(table.tabCaption(1), QStringLiteral("  Record List  "));
    EXPECT_EQ(table.tabCaption(2), QStringLiteral("  Peak List  "));
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(table.grid(g).rows(), 2);
        EXPECT_EQ(table.grid(g).header(1), QStringLiteral("Time(s)"));
        EXPECT_EQ(table.grid(g).header(7), QStringLiteral("Gain"));
    }
    // The frame carries the wavelength caption; the picture has no points.
    const CurveScene &scene = doc->curveView().scene();
    EXPECT_EQ(scene.caption, QStringLiteral("Test Wavelength = 546.0 nm"));
    EXPECT_EQ(scene.mapping.margins.top, 500);
    EXPECT_EQ(scene.xAxis.edgeHigh, 1000);
}

// Opening: every point in the list and on the curve, also when the file's plan gives fewer (its
// range then reaches the last one); refusals change nothing.
TEST_F(FrmTSTest, OpenFileAndItsRefusals)
{
    const QString good = writeScan("run.tis", {5100, 1100, 2100, 3100}, 2); // plans 0..2 s at 1 s: 3 points
    auto doc = makeDocument();
    doc->mmuOpenFile(good);
    EXPECT_EQ(doc->RecordNo(), 4);
    const CurveScene &scene = doc->curveView().scene();
    EXPECT_EQ(scene.series.at(0).count(), 4);
    EXPECT_EQ(scene.mapping.xEnd, 3);
    EXPECT_EQ(scene.xAxis.edgeHigh, 3);
    DataGrid &records = doc->dataTable().grid(0);
    ASSERT_EQ(records.rows(), 5);
    EXPECT_EQ(records.text(1, 1), QStringLiteral("0.0 s"));
    EXPECT_EQ(records.text(1, 2), QStringLiteral("0.301"));
    EXPECT_EQ(records.text(1, 3), QStringLiteral("50.0"));
    EXPECT_EQ(records.text(4, 0), QStringLiteral("4"));
    EXPECT_EQ(records.text(4, 5), QStringLiteral("10100"));
    EXPECT_EQ(doc->OpenFileName(), good);
    EXPECT_EQ(setting("File Path"), good);
    EXPECT_EQ(doc->curve().displayed.xEnd, 2);
    EXPECT_FALSE(doc->DataModified());

    const QByteArray bytes = test::ReadBytes(good);
    QByteArray otherType = bytes;
    otherType[0] = 3;
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"short", bytes.left(bytes.size() - 1)},
        {"other type", otherType},
        {"header only", bytes.left(104)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".tis"));
        test::WriteBytes(path, c.bytes);
        dialogs->shown.clear();
        doc->mmuOpenFile(path);
        EXPECT_EQ(dialogs->messages(), QStringList{ResString(1214)});
        EXPECT_EQ(doc->RecordNo(), 4);
        EXPECT_EQ(records.rows(), 5);
        EXPECT_EQ(doc->OpenFileName(), good);
    }
    dialogs->shown.clear();
    doc->mmuOpenFile(dir.filePath("missing.tis"));
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(1214)});

    // Points unchanged since they were opened: closing asks nothing.
    dialogs->shown.clear();
    EXPECT_TRUE(doc->close());
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // A file without points leaves the header row alone.
    doc->mmuOpenFile(writeScan("empty.tis", {}));
    EXPECT_EQ(records.rows(), 1);
}

// The save roads: a new document proposes its caption, RUN.TIS goes the save-as road, a failed
// write keeps the points changed.
// A file in a display mode other than 1 is drawn as transmittance, and its mode is kept.
TEST_F(FrmTSTest, OtherDisplayModesDrawTransmittance)
{
    for (const int16_t mode : {int16_t(2), int16_t(3), int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(mode);
        auto doc = makeDocument();
        doc->mmuOpenFile(writeScan(QStringLiteral("mode.tis"), {5100, 1100, 2100}, 2, mode));
        const CurveScene &scene = doc->curveView().scene();
        ASSERT_EQ(scene.series.size(), 1u);
        EXPECT_EQ(scene.series[0].y, (std::vector<double>{50.0, 10.0, 20.0}));
        EXPECT_EQ(scene.valueAxis.edgeLow, 0.0);
        EXPECT_EQ(scene.valueAxis.edgeHigh, 100.0);
        EXPECT_EQ(scene.valueAxis.tickFormat, QStringLiteral("0.0"));
        EXPECT_EQ(doc->curve().displayMode, mode);
    }
}

TEST_F(FrmTSTest, SaveRoads)
{
    auto doc = makeDocument();
    doc->setWindowTitle(QStringLiteral("Kinetics 1"));
    dialogs->paths = {dir.filePath("first")};
    doc->mmuSaveFile();
    ASSERT_EQ(shownTexts("save").size(), 1);
    EXPECT_EQ(dialogs->shown.last().path.section('/', -1), QStringLiteral("Kinetics 1.tis"));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("first.tis"));
    EXPECT_EQ(test::ReadBytes(dir.filePath("first.tis")).size(), 174);

    const QString upper = writeScan("RUN.TIS", {5100});
    auto opened = makeDocument();
    opened->mmuOpenFile(upper);
    dialogs->shown.clear();
    opened->mmuSaveFile();
    ASSERT_EQ(shownTexts("save").size(), 1);
    EXPECT_EQ(dialogs->shown.last().path.section('/', -1), QStringLiteral("RUN.TIS.tis"));

    dialogs->shown.clear();
    dialogs->paths = {dir.filePath("no/such/folder/x.tis")};
    opened->mmuSaveAsFile();
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(1213)});
    EXPECT_EQ(opened->OpenFileName(), upper);
}

// Zoom In widens to round steps within the configured end; Zoom Window restores the
// configured scale in whole seconds.
TEST_F(FrmTSTest, ZoomInAndZoomWindow)
{
    struct Case {
        double absBottom, absTop;
        double start, end;
        double wantAbsBottom, wantAbsTop;
        double wantStart, wantEnd;
    };
    const Case cases[] = {
        {0.0, 3.0, 0, 1000, -0.5, 3.0, 0, 1000},
        {0.123, 0.456, 95, 437, 0.05, 0.5, 0, 480},
        {0.0, 3.0, 12, 17, -0.5, 3.0, 11, 17},
        {0.0, 3.0, 7, 9, -0.5, 3.0, 7, 9},
    };
    auto doc = makeDocument();
    doc->curve().configured.xEnd = 1000.4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        CurveScale &shown = doc->curve().displayed;
        shown.absBottom = c.absBottom;
        shown.absTop = c.absTop;
        shown.xStart = c.start;
        shown.xEnd = c.end;
        doc->mmuZoomIn();
        EXPECT_DOUBLE_EQ(shown.absBottom, c.wantAbsBottom);
        EXPECT_DOUBLE_EQ(shown.absTop, c.wantAbsTop);
        EXPECT_EQ(shown.xStart, c.wantStart);
        EXPECT_EQ(shown.xEnd, c.wantEnd);
        EXPECT_EQ(doc->curveView().scene().mapping.xEnd, c.wantEnd);
    }
    doc->curve().configured.xStart = 2.5;
    doc->mmuZoomWindow();
    EXPECT_EQ(doc->curve().displayed.xStart, 2);
    EXPECT_EQ(doc->curve().displayed.xEnd, 1000);
    EXPECT_EQ(doc->curve().displayed.absTop, doc->curve().configured.absTop);
}

// Zoom In never hides a point that Zoom Window shows: points read before 0 s, a plan wholly
// below 0 s; a plan that starts later still widens back to 0 s.
TEST_F(FrmTSTest, ZoomInKeepsThePointsZoomWindowShows)
{
    const struct {
        const char *name;
        int32_t start, end;
        int32_t zoomedStart, zoomedEnd;
    } files[] = {
        {"before0.tis", -10, 100, -10, 100},
        {"below0.tis", -20, -5, -20, -5},
        {"late.tis", 5, 100, 0, 100},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        auto doc = makeDocument();
        const std::vector<int32_t> energies(size_t(f.end - f.start + 1), 5100);
        ASSERT_TRUE(doc->mmuOpenFile(writeScan(f.name, energies, f.end, 1, f.start)));
        doc->mmuZoomWindow();
        const PlotMapping window = doc->curveView().scene().mapping;
        EXPECT_EQ(window.xStart, f.start);
        EXPECT_EQ(window.xEnd, f.end);
        doc->mmuZoomIn();
        const PlotMapping zoomed = doc->curveView().scene().mapping;
        EXPECT_EQ(zoomed.xStart, f.zoomedStart);
        EXPECT_EQ(zoomed.xEnd, f.zoomedEnd);
        for (double t : doc->TestTime())
            EXPECT_TRUE(t >= zoomed.xStart && t <= zoomed.xEnd) << t;
    }
}

// The cursor readout shows whole seconds between blanks, and nothing left of the frame.
TEST_F(FrmTSTest, CursorReadout)
{
    auto doc = makeDocument();
    CurveView &view = doc->curveView();
    const int middle = view.height() / 2;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(80, middle)); // x = 1200 twips: 0 s
    EXPECT_TRUE(view.cursorVisible());
    EXPECT_EQ(view.cursorXText(), QStringLiteral(" 0 "));
    EXPECT_FALSE(view.cursorValueText().isEmpty());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, middle));
    EXPECT_FALSE(view.cursorVisible());
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(79, middle));
    EXPECT_FALSE(view.cursorVisible());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(79, middle));
}

// A rubber band refused for its span (under one second) leaves neither a zoom nor its rectangle.
TEST_F(FrmTSTest, ARefusedRubberBandLeavesNoRectangle)
{
    auto doc = makeDocument();
    CurveScale &shown = doc->curve().displayed;
    shown.xStart = 0;
    shown.xEnd = 3;
    doc->RedrawCurveView();
    CurveView &view = doc->curveView();
    const PlotMapping m = view.mapping();
    auto at = [&](double seconds, double height) { // height: a share of the value range
        const double value = m.valueBottom + (m.valueTop - m.valueBottom) * height;
        return QPoint(int(std::lround(m.xToTwips(seconds) / kTwipsPerScreenPixel)),
                      int(std::lround(m.valueToTwips(value) / kTwipsPerScreenPixel)));
    };
    const QPoint from = at(0.1, 0.8), to = at(0.4, 0.2); // both ends round to 0 s
    ASSERT_GT(to.x() - from.x(), 20);
    doc->mmuZoomOut();
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_TRUE(view.rubberBandVisible());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    EXPECT_FALSE(view.zoomMode());
    EXPECT_EQ(shown.xEnd, 3);
    EXPECT_FALSE(view.rubberBandVisible());
}

// Peaks of a series worked out by hand, at several heights; the list's time cells red and
// green, the numbering running on; the left walk may reach the first point.
TEST_F(FrmTSTest, PeaksAndValleysOfAHandWorkedSeries)
{
    const std::vector<double> abs = {0.0, 0.5, 0.0, 0.3, 0.0, 0.6, 0.2};
    std::vector<int32_t> energies;
    for (double a : abs)
        energies.push_back(EnergyOf(a));
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("peaks.tis", energies));
    struct Case {
        double height;
        std::vector<int> peaks, valleys;
    };
    const Case cases[] = {
        {0.1, {1, 3, 5}, {2, 4}},
        {0.35, {1, 5}, {}},
        {0.7, {}, {}},
    };
    DataGrid &list = doc->dataTable().grid(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        doc->setPeakHeight(c.height);
        doc->FindPeak();
        EXPECT_EQ(doc->PeakIndex(), c.peaks);
        EXPECT_EQ(doc->ValleyIndex(), c.valleys);
        EXPECT_EQ(doc->dataTable().currentTab(), 2);
        const int rows = int(c.peaks.size() + c.valleys.size());
        ASSERT_EQ(list.rows(), std::max(rows, 1) + 1);
        for (int r = 1; r <= rows; ++r) {
            const bool peak = r <= int(c.peaks.size());
            const int p = peak ? c.peaks[size_t(r - 1)] : c.valleys[size_t(r - 1 - int(c.peaks.size()))];
            EXPECT_EQ(list.text(r, 0), QString::number(r));
            EXPECT_EQ(list.text(r, 1), QStringLiteral("%1.0 s").arg(p));
            EXPECT_EQ(list.cellBackColor(r, 1), peak ? QColor(255, 0, 0) : QColor(0, 255, 0));
        }
        if (rows == 0) {
            EXPECT_EQ(list.cellBackColor(1, 1), QColor(Qt::white));
        }
    }
    // Marks: none for the entry at point 1.
    doc->setPeakHeight(0.1);
    doc->FindPeak();
    EXPECT_EQ(doc->curveView().scene().marks.size(), 4u);

    // A walk that reaches point 0 finds the lowest point there.
    auto early = makeDocument();
    early->mmuOpenFile(writeScan("early.tis", {EnergyOf(0.0), EnergyOf(0.05), EnergyOf(0.5), EnergyOf(0.0)}));
    early->setPeakHeight(0.47);
    early->FindPeak();
    EXPECT_EQ(early->PeakIndex(), std::vector<int>{2});
}

} // namespace
} // namespace halvex
