// What a time scan's points keep once read: the plan they were read with, the time each was
// read, and a curve that shows them all by the end of the test, in its exports too.
#include "TsWindowFixture.h"

#include "../datafiles/ByteBuilder.h"
#include "../shell/ModalDriver.h"
#include "../support/PaintRecorder.h"
#include "RecordingPageSurface.h"
#include "app/NumberText.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/time_scan/FrmTSConfig.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace halvex {
namespace {

using Answer = CommonDialog::Answer;

// Wavelength, start and end second and interval index, as a time-scan file stores them.
using StoredPlan = std::tuple<double, int32_t, int32_t, int32_t>;

StoredPlan StoredPlanOf(const QString &path)
{
    const QByteArray b = test::ReadBytes(path);
    if (b.size() < 124)
        return {};
    const char *p = b.constData();
    return {qFromLittleEndian<double>(p + 104), qFromLittleEndian<int32_t>(p + 112), qFromLittleEndian<int32_t>(p + 116),
            qFromLittleEndian<int32_t>(p + 120)};
}

// Every text of a report: its text boxes and the texts of its curve.
QStringList PrintedTexts(FrmTS &doc)
{
    RecordingPageSurface page;
    doc.PrintReportOn(page, QStringLiteral("Halvex Basic"));
    QStringList out;
    for (const RecordingPageSurface::Text &t : page.texts)
        out << t.text;
    test::PaintRecorder device;
    QPainter p(&device);
    for (const QPicture &picture : page.pictures)
        p.drawPicture(0, 0, picture);
    p.end();
    return out + device.textsOnly();
}

class TsPointsPlanTest : public TsWindowFixture {
protected:
    // The second line of the document's text export.
    QString exportedInformationLine(FrmTS &doc, const QString &name)
    {
        dialogs->paths = {dir.filePath(name)};
        doc.mmuFileOutputTXT();
        return QString::fromLatin1(test::ReadBytes(dir.filePath(name + QStringLiteral(".txt")))).split(QStringLiteral("\r\n")).value(1);
    }
    // A rubber band dragged from `from` to `to` seconds, over most of the value range.
    static void dragBand(FrmTS &doc, double from, double to)
    {
        CurveView &view = doc.curveView();
        const PlotMapping m = view.mapping();
        const auto at = [&m](double seconds, double share) {
            const double value = m.valueBottom + (m.valueTop - m.valueBottom) * share;
            return QPoint(int(std::lround(m.xToTwips(seconds) / kTwipsPerScreenPixel)),
                          int(std::lround(m.valueToTwips(value) / kTwipsPerScreenPixel)));
        };
        doc.mmuZoomOut();
        QTest::mousePress(&view, Qt::LeftButton, {}, at(from, 0.9));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, at(to, 0.1));
    }
};

// A plan changed in the settings dialog after the points were read (600 nm, 0 to 20 s at
// 0.5 s) is the next test's: until then the file, the report, the export and the caption give
// the plan of the points, measured or opened; the next Start measures with the new one.
TEST_F(TsPointsPlanTest, FileReportExportAndCaptionKeepThePlanOfThePoints)
{
    struct Case {
        const char *name;
        bool measured;
        StoredPlan kept;
        const char *interval;
    };
    const Case cases[] = {
        {"measured", true, {546.0, 0, 1, 1}, "Scan Interval:0.2"},
        {"opened", false, {546.0, 0, 1000, 3}, "Scan Interval:1.0"},
    };
    connectTo();
    plan(0, 1, 1); // six points 0.2 s apart
    const QString opened = writeScan("opened.tis", {5100, 1100, 2100});
    int saves = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        standAt(546);
        auto doc = makeDocument();
        if (c.measured) {
            doc->BlankDone = true;
            dialogs->answers = {Answer::No};
            runTest(*doc);
            ASSERT_EQ(doc->RecordNo(), 6);
        } else {
            ASSERT_TRUE(doc->mmuOpenFile(opened));
        }
        WhenModal<FrmTSConfig>([](FrmTSConfig &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("WLText"))->setText(QStringLiteral("600"));
            dialog.findChild<QLineEdit *>(QStringLiteral("StartTimeText"))->setText(QStringLiteral("0"));
            dialog.findChild<QLineEdit *>(QStringLiteral("EndTimeText"))->setText(QStringLiteral("20"));
            dialog.findChild<QComboBox *>(QStringLiteral("InternalTimeCombo"))->setCurrentIndex(2);
            dialog.OKCmd_Click();
        });
        doc->ShowConfigWindow();
        ASSERT_EQ(doc->WorkWL, 600.0);

        const auto expectPlan = [&](const StoredPlan &plan, const QString &interval) {
            const QString wl = FormatPattern(std::get<0>(plan), QStringLiteral("0.0"));
            const QString path = dir.filePath(QStringLiteral("saved%1.tis").arg(++saves));
            dialogs->paths = {path};
            doc->mmuSaveAsFile();
            EXPECT_EQ(StoredPlanOf(path), plan);
            const QStringList printed = PrintedTexts(*doc);
            EXPECT_TRUE(printed.contains(QStringLiteral("WaveLength = ") + wl + QStringLiteral(" nm"))) << printed.join('|').toStdString();
            EXPECT_TRUE(printed.contains(interval)) << printed.join('|').toStdString();
            EXPECT_TRUE(exportedInformationLine(*doc, QStringLiteral("out%1").arg(saves))
                            .startsWith(QStringLiteral("Wavelength: ") + wl + QStringLiteral(" nm   Time: ")));
            EXPECT_EQ(doc->curveView().scene().caption, QStringLiteral("Test Wavelength = ") + wl + QStringLiteral(" nm"));
        };
        expectPlan(c.kept, QLatin1String(c.interval));

        dialogs->answers = {Answer::No};
        runTest(*doc);
        ASSERT_EQ(doc->RecordNo(), 41);
        EXPECT_TRUE(sent().contains(QStringLiteral("swl  600")));
        expectPlan({600.0, 0, 20, 2}, QStringLiteral("Scan Interval:0.5"));
    }
}

// Plan 2 to 5 s at 0.5 s, zoomed to 3 to 4 s before Start: the test waits 3 s and reads three
// points, each stored with the time since the start at which it was read: never before it was
// due, never after the program's clock had passed its reading.
TEST_F(TsPointsPlanTest, StoredTimesAreTimesSinceTheStartWhenAZoomShapedTheTest)
{
    tsWaitClock = WaitClock(2);
    connectTo();
    standAt(546);
    plan(2, 5, 2);
    auto doc = makeDocument();
    doc->BlankDone = true;
    doc->curve().displayed.xStart = 3;
    doc->curve().displayed.xEnd = 4;
    dialogs->answers = {Answer::No};
    std::vector<int64_t> seenMs; // on the program's clock, as each point was first seen
    const int64_t startMs = main->waitClock().elapsedMs();
    EventProbe look([&] {
        while (seenMs.size() < size_t(doc->RecordNo()))
            seenMs.push_back(main->waitClock().elapsedMs());
    });
    runTest(*doc);
    ASSERT_EQ(doc->RecordNo(), 3);
    ASSERT_EQ(seenMs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double time = doc->TestTime()[i];
        EXPECT_GE(time, 3.0 + 0.5 * double(i));
        EXPECT_LE(time, double(seenMs[i] - startMs) / 1000.0);
    }
}

// The save question at a test's end stands over the whole curve, and the curve's time range
// and the export's are the plan's but for points read past it. Read on schedule, the last
// point comes a few milliseconds after the plan's end, which the record list shows as the end
// itself: the range stays the plan's and the last point is drawn on its end. Where each
// reading takes longer than the 0.1 s interval, the last points lie past the plan's end and the
// range already runs on to the next whole second that holds them.
TEST_F(TsPointsPlanTest, TheEndOfTestQuestionStandsOverEveryPointRead)
{
    struct Case { const char *name; QStringList options; int32_t endSecond, intervalIndex; bool late; };
    const Case cases[] = {
        {"read on schedule", {}, 2, 1, false},
        {"an instrument slower than the interval", {"--fault", "ge:delay=150"}, 1, 0, true},
    };
    tsWaitClock = WaitClock(1);
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        connectTo(c.options);
        standAt(546);
        plan(0, c.endSecond, c.intervalIndex); // eleven points
        auto doc = makeDocument();
        doc->BlankDone = true;
        int points = 0, segments = 0;
        double drawnEnd = 0;
        QString lastShown;
        dialogs->onQuestion = [&] {
            points = doc->RecordNo();
            if (points == 0)
                return;
            lastShown = doc->dataTable().grid(0).text(points, 1);
            drawnEnd = doc->curveView().scene().mapping.xEnd;
            segments = SegmentsOnScreen(doc->curveView());
        };
        runTest(*doc);
        EXPECT_EQ(shownTexts("question"), QStringList{ResString(926)});
        ASSERT_EQ(points, 11);
        // The range ends at the plan's end or at the next whole second past the last time the
        // list shows (whatever the machine's load made of the schedule).
        const double lastTime = ParseLeadingReal(lastShown);
        if (c.late) {
            EXPECT_GT(lastTime, c.endSecond) << lastShown.toStdString();
        }
        const double end = std::max(double(c.endSecond), std::ceil(lastTime));
        EXPECT_EQ(drawnEnd, end) << lastShown.toStdString();
        EXPECT_EQ(segments, 10);
        const QString range = QStringLiteral("Wavelength: 546.0 nm   Time: 0.0s-%1s  ").arg(end, 0, 'f', 1);
        EXPECT_TRUE(exportedInformationLine(*doc, QStringLiteral("run%1").arg(++run)).startsWith(range));
        doc.reset();
        sim.stop();
    }
}

// Points past their plan's end (0 to 3 s, points to 4 s): the exports' time range is the
// curve's, which runs on to hold them.
TEST_F(TsPointsPlanTest, ExportsGiveTheTimeRangeOfTheCurve)
{
    auto doc = makeDocument();
    ASSERT_TRUE(doc->mmuOpenFile(writeScan("past.tis", {5100, 4100, 3100, 2100, 1100}, 3)));
    ASSERT_EQ(doc->curveView().scene().mapping.xEnd, 4.0);
    const QString range = QStringLiteral("Wavelength: 546.0 nm   Time: 0.0s-4.0s  ");
    EXPECT_TRUE(exportedInformationLine(*doc, QStringLiteral("past")).startsWith(range));
    dialogs->paths = {dir.filePath("past")};
    doc->mmuFileOutputXLS();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath("past.xlsx"), QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains(range));
}

// Every road that plans a range or changes one: the axis, the report's head and the text
// export give the one time range the curve shows, and the saved file the range its points were
// planned over, which shows again as it is opened. Zoom Window shows every point, planned by
// the settings, a rubber band or a file, read late or not, whatever the settings plan next; a
// rubber band keeps the range it chose, also one that ends on or past the plan's end; Zoom In
// widens what the curve shows, up to what Zoom Window shows. The runs' last points lie clear of
// their plan's end (0 to 3 s at 2 s: points at 0 and 2 s), but for readings that take 0.15 s
// on a plan of 0 to 1 s at 0.1 s: its eleven points come to 1.5 s or later, as the machine's load
// makes them, and the range ends at the next whole second past the last time the list shows. The
// files plan 0 to 6 s (a point each second) or 0 to 10 s (points to 17 s); the settings dialog
// sets End Time and 2 s.
TEST_F(TsPointsPlanTest, AxisReportAndExportsShowTheRangeOfTheCurveAndItsZooms)
{
    enum Kind { OpenWide, OpenPast, Run, Settings, Band, ZoomIn, ZoomWindow };
    constexpr int kPastTheLastPoint = -1; // an end the last point's time gives
    struct Step { Kind kind; int a = 0, b = 0; };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int start, end, savedStart, savedEnd;
        int planEnd = 3, planInterval = 4;
        QStringList sim;
    };
    const Case cases[] = {
        {"a plan from the settings", {{Run}, {ZoomWindow}}, 0, 3, 0, 3},
        {"a run past its plan", {{Run}, {ZoomWindow}}, 0, kPastTheLastPoint, 0, 1, 1, 0, {"--fault", "ge:delay=150"}},
        {"End Time lowered after a run", {{Run}, {Settings, 1}, {ZoomWindow}}, 0, 3, 0, 3},
        {"End Time raised after a run", {{Run}, {Settings, 5}, {ZoomWindow}}, 0, 3, 0, 3},
        {"a band past the settings' end before a run", {{OpenWide}, {Settings, 2}, {Band, 1, 4}, {Run}, {ZoomWindow}}, 1, 4, 1, 4},
        {"a band wholly past the settings' end", {{OpenWide}, {Settings, 2}, {Band, 3, 6}, {Run}, {ZoomWindow}}, 3, 6, 3, 6},
        {"an opened file", {{OpenPast}}, 0, 17, 0, 10},
        {"an opened file, End Time lowered", {{OpenPast}, {Settings, 5}, {ZoomWindow}}, 0, 17, 0, 10},
        {"an opened file, End Time raised", {{OpenPast}, {Settings, 12}, {ZoomWindow}}, 0, 17, 0, 10},
        {"a band over 5 to 10 s", {{OpenPast}, {Band, 5, 10}}, 5, 10, 0, 10},
        {"a band past the plan, then Zoom In", {{OpenPast}, {Band, 12, 16}, {ZoomIn}}, 11, 16, 0, 10},
        {"Zoom In on the whole curve", {{OpenPast}, {ZoomIn}}, 0, 17, 0, 10},
        {"Zoom Window after a band", {{OpenPast}, {Band, 5, 10}, {ZoomWindow}}, 0, 17, 0, 10},
    };
    tsWaitClock = WaitClock(1);
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        connectTo(c.sim);
        standAt(546);
        plan(0, c.planEnd, c.planInterval);
        const QString wide = writeScan(QStringLiteral("wide%1.tis").arg(run), std::vector<int32_t>(7, 5100), 6);
        const QString past = writeScan(QStringLiteral("past%1.tis").arg(run), std::vector<int32_t>(18, 5100), 10);
        auto doc = makeDocument();
        doc->BlankDone = true;
        for (const Step &step : c.steps) {
            switch (step.kind) {
            case OpenWide: ASSERT_TRUE(doc->mmuOpenFile(wide)); break;
            case OpenPast: ASSERT_TRUE(doc->mmuOpenFile(past)); break;
            case Run:
                dialogs->answers = {Answer::No};
                runTest(*doc);
                ASSERT_GT(doc->RecordNo(), 1);
                break;
            case Settings:
                WhenModal<FrmTSConfig>([&step](FrmTSConfig &dialog) {
                    dialog.findChild<QLineEdit *>(QStringLiteral("EndTimeText"))->setText(QString::number(step.a));
                    dialog.findChild<QComboBox *>(QStringLiteral("InternalTimeCombo"))->setCurrentIndex(4);
                    dialog.OKCmd_Click();
                });
                doc->ShowConfigWindow();
                ASSERT_EQ(doc->curve().configured.xEnd, step.a);
                break;
            case Band: dragBand(*doc, step.a, step.b); break;
            case ZoomIn: doc->mmuZoomIn(); break;
            case ZoomWindow: doc->mmuZoomWindow(); break;
            }
        }
        int end = c.end;
        if (end == kPastTheLastPoint) { // the plan's eleven points, no more, the last read at 1.5 s or later
            ASSERT_EQ(doc->RecordNo(), 11);
            const QString lastShown = doc->dataTable().grid(0).text(doc->RecordNo(), 1);
            EXPECT_GE(ParseLeadingReal(lastShown), 1.5) << lastShown.toStdString();
            end = int(std::ceil(ParseLeadingReal(lastShown)));
        }
        const PlotMapping &m = doc->curveView().scene().mapping;
        EXPECT_EQ(m.xStart, c.start);
        EXPECT_EQ(m.xEnd, end);
        const QStringList printed = PrintedTexts(*doc);
        EXPECT_TRUE(printed.contains(QStringLiteral("Scan Time:%1s - %2s").arg(c.start).arg(end))) << printed.join('|').toStdString();
        const QString range = QStringLiteral("Wavelength: 546.0 nm   Time: %1.0s-%2.0s  ").arg(c.start).arg(end);
        EXPECT_TRUE(exportedInformationLine(*doc, QStringLiteral("zoom%1").arg(++run)).startsWith(range));

        const QString saved = dir.filePath(QStringLiteral("saved%1.tis").arg(run));
        dialogs->paths = {saved};
        doc->mmuSaveAsFile();
        EXPECT_EQ(std::get<1>(StoredPlanOf(saved)), c.savedStart);
        EXPECT_EQ(std::get<2>(StoredPlanOf(saved)), c.savedEnd);
        doc->mmuZoomWindow();
        auto opened = makeDocument();
        ASSERT_TRUE(opened->mmuOpenFile(saved));
        const PlotMapping &window = doc->curveView().scene().mapping, &reopened = opened->curveView().scene().mapping;
        EXPECT_EQ(std::make_pair(reopened.xStart, reopened.xEnd), std::make_pair(window.xStart, window.xEnd))
            << "opened again, the file shows what Zoom Window shows";
        opened.reset();
        doc.reset();
        sim.stop();
    }
}

// A file's point far from its plan, past any second a plan holds (3e9 s after a plan of 0 to
// 4 s, 1e15 s after one to 2147483647 s, the largest finite times after or before it): the
// curve's range runs on to hold it, every segment is drawn with both ends on the picture, the
// far one on the frame's edge, and the report's scan time and the exports' time range are the
// curve's.
TEST_F(TsPointsPlanTest, APointFarFromItsPlanIsDrawnInARangeThatHoldsIt)
{
    struct Case { int32_t planEnd; double far; const char *start, *end, *exportStart, *exportEnd; };
    const Case cases[] = {
        {4, 3e9, "0", "3000000000", "0.0", "3000000000.0"},
        {2147483647, 1e15, "0", "1E+15", "0.0", "1E+15"},
        {4, 1e308, "0", "1E+308", "0.0", "1E+308"},
        {4, -1e308, "-1E+308", "4", "-1E+308", "4.0"},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.far);
        TimeScanFileData file;
        file.WorkWL = 546.0;
        file.TS_EndSecond = c.planEnd;
        file.IntervalSecond = 3;
        file.DisplayMode = 1;
        file.TS_AbsTop = 1.0;
        file.TS_TransTop = 100.0;
        file.blank = {10100, 100, 2, 546.0};
        for (int i = 0; i <= 4; ++i)
            file.points.push_back({5100 - 300 * i, double(i)});
        file.points.push_back({3600, c.far});
        const QString path = dir.filePath(QStringLiteral("far%1.tis").arg(++run));
        ASSERT_TRUE(WriteTimeScanFile(path, file));
        auto doc = makeDocument();
        ASSERT_TRUE(doc->mmuOpenFile(path));

        CurveView &view = doc->curveView();
        const PlotMapping m = view.mapping();
        EXPECT_EQ(m.xStart, std::min(0.0, c.far));
        EXPECT_EQ(m.xEnd, std::max(double(c.planEnd), c.far));
        const QList<QLineF> segments = CurveSegments(view);
        ASSERT_EQ(segments.size(), 5);
        const QRectF picture(0, 0, m.width, m.height);
        for (const QLineF &segment : segments)
            EXPECT_TRUE(picture.contains(segment.p1()) && picture.contains(segment.p2())) << segment.x1() << ", " << segment.x2();
        EXPECT_EQ(segments.back().x2(), c.far > 0 ? m.frameRight() : m.frameLeft());

        const QStringList printed = PrintedTexts(*doc);
        EXPECT_TRUE(printed.contains(QStringLiteral("Scan Time:%1s - %2s").arg(QLatin1String(c.start), QLatin1String(c.end))))
            << printed.join('|').toStdString();
        const QString range = QStringLiteral("Wavelength: 546.0 nm   Time: %1s-%2s  ").arg(QLatin1String(c.exportStart), QLatin1String(c.exportEnd));
        const QString line = exportedInformationLine(*doc, QStringLiteral("far%1").arg(run));
        EXPECT_TRUE(line.startsWith(range)) << line.toStdString();
    }
}

} // namespace
} // namespace halvex
