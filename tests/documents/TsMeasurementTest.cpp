// Time scans against the simulator: the commands sent, the rows, the prompts and the ends.
#include "TsWindowFixture.h"

#include "FailedMoves.h"

#include "../datafiles/ByteBuilder.h"
#include "../support/PaintRecorder.h"
#include "RecordingPageSurface.h"
#include "app/NumberText.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace halvex {
namespace {

using Answer = CommonDialog::Answer;

// The segments of the curve a report prints.
int SegmentsOnPaper(FrmTS &doc)
{
    RecordingPageSurface page;
    doc.PrintReportOn(page, QStringLiteral("Halvex Basic"));
    test::PaintRecorder device;
    QPainter p(&device);
    for (const QPicture &picture : page.pictures)
        p.drawPicture(0, 0, picture);
    p.end();
    return int(device.linesIn(doc.curveView().scene().series.at(0).color).size());
}

class TsMeasurementTest : public TsWindowFixture {
protected:
    // A document that measured the plan and did not save it.
    std::unique_ptr<FrmTS> documentWithUnsavedPoints()
    {
        auto doc = makeDocument();
        doc->BlankDone = true;
        dialogs->answers = {Answer::No};
        runTest(*doc);
        EXPECT_TRUE(doc->DataModified());
        return doc;
    }
};

// A test at a new wavelength: move, prompt, blank at the wavelength, prompt, then one reading
// of 20 per point; the rows, the save question at the end and the live readings again.
TEST_F(TsMeasurementTest, TestAtANewWavelengthCommandByCommand)
{
    connectTo();
    standAt(500);
    plan(0, 2, 3); // 0 to 2 s at 1 s: three points
    auto doc = makeDocument();
    dialogs->answers = {Answer::Yes};
    dialogs->paths = {dir.filePath("run")};
    runTest(*doc);

    EXPECT_EQ(sent(), (QStringList{"swl  546", "getwl", "rezero", "ge 30", "sa 5", "ge 20", "ge 20", "ge 20"}));
    EXPECT_EQ(shownTexts("information"), (QStringList{ResString(977), ResString(978)}));
    EXPECT_EQ(shownTexts("question"), QStringList{ResString(926)});
    EXPECT_FALSE(doc->TestRunning());
    EXPECT_TRUE(main->sampleTimerActive());
    EXPECT_TRUE(doc->BlankDone);
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 546.0);
    EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, doc->DocumentBlank.referenceEnergy);

    ASSERT_EQ(doc->RecordNo(), 3);
    DataGrid &records = doc->dataTable().grid(0);
    ASSERT_EQ(records.rows(), 4);
    const std::vector<double> &times = doc->TestTime();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(times[size_t(i)], double(i)); // read when due or later, never before
        if (i > 0) {
            EXPECT_GT(times[size_t(i)], times[size_t(i - 1)]);
        }
        EXPECT_EQ(records.text(i + 1, 0), QString::number(i + 1));
        EXPECT_EQ(records.text(i + 1, 1), FormatPattern(times[size_t(i)], QStringLiteral("0.0")) + QStringLiteral(" s"));
        EXPECT_EQ(records.text(i + 1, 4), QString::number(doc->TestEnergy()[size_t(i)]));
        EXPECT_EQ(records.text(i + 1, 5), QString::number(doc->DocumentBlank.referenceEnergy));
        EXPECT_EQ(records.text(i + 1, 2), QStringLiteral("0.000")); // the blank sample is still in the beam
    }

    // Yes to the question saved the points: 174 bytes of header and settings, 12 per point.
    const QString path = dir.filePath("run.tis");
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("run.tis"));
    EXPECT_FALSE(doc->DataModified());
    test::ByteBuilder b;
    b.Header(2);
    b.F64(546.0).Le32(0).Le32(2).Le32(3).Le16(1);
    b.F64(0.0).F64(3.0).F64(0.0).F64(100.0);
    b.Le32(3).Le32(doc->DocumentBlank.gain).Le32(doc->DocumentBlank.referenceEnergy).Le32(doc->DocumentBlank.darkEnergy).At(174);
    for (int i = 0; i < 3; ++i)
        b.Le32(doc->TestEnergy()[size_t(i)]).F64(times[size_t(i)]);
    ASSERT_EQ(b.Size(), 210);
    EXPECT_EQ(test::ReadBytes(path), b.Bytes());

    // ... and opens again as it was measured.
    auto opened = makeDocument();
    opened->mmuOpenFile(path);
    ASSERT_EQ(opened->RecordNo(), 3);
    EXPECT_EQ(opened->TestEnergy(), doc->TestEnergy());
    EXPECT_EQ(opened->TestTime(), times);
    EXPECT_EQ(opened->dataTable().grid(0).text(3, 1), records.text(3, 1));
    EXPECT_FALSE(opened->BlankDone);
}

// The blank taken with Set Blank at a new wavelength: the move and its prompt come with it, and
// the next Start asks nothing more: it begins the scan at once, against that blank.
TEST_F(TsMeasurementTest, AfterSetBlankAtANewWavelengthStartBeginsTheScanAtOnce)
{
    connectTo();
    standAt(500);
    plan(0, 2, 3);
    auto doc = makeDocument();
    doc->mmuOperationRezero();
    EXPECT_EQ(shownTexts("information"), QStringList{ResString(977)});
    ASSERT_TRUE(doc->BlankDone);
    sim.clearLog();
    dialogs->shown.clear();
    dialogs->answers = {Answer::No};
    runTest(*doc);
    EXPECT_EQ(sent(), (QStringList{"sa 5", "ge 20", "ge 20", "ge 20"}));
    EXPECT_TRUE(shownTexts("information").isEmpty());
    EXPECT_EQ(doc->RecordNo(), 3);
}

// A plan without a start wait reads its first point at the start itself: its reading is under
// way when Start returns, before the event loop runs again (the repaint of the emptied picture
// and list, or of what a closed prompt uncovered, would otherwise come first), and the point is
// stored at 0.0 s. So also after a live reading that was under way at Start, and after the
// move and blank of a new wavelength with their prompts.
TEST_F(TsMeasurementTest, TheFirstPointIsReadAtTheStart)
{
    struct Case { const char *name; double standAt; bool liveReadingUnderWay; };
    const Case cases[] = {
        {"at the work wavelength", 546, false},
        {"a live reading under way", 546, true},
        {"after a move and a blank", 500, false},
    };
    tsWaitClock = WaitClock(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        connectTo({}, test::SimulatorProcess::Pace::Instrument);
        standAt(c.standAt);
        plan(0, 1, 3); // two points, 1 s apart
        auto doc = makeDocument();
        doc->BlankDone = true;
        dialogs->answers = {Answer::No};
        if (c.liveReadingUnderWay) {
            ASSERT_TRUE(WaitFor([this] { return main->sciPort().busy(); }));
        }
        doc->mmuStartTest();
        EXPECT_TRUE(main->sciPort().busy());
        ASSERT_TRUE(WaitFor([&] { return !doc->isBusy(); }));
        ASSERT_EQ(doc->RecordNo(), 2);
        EXPECT_EQ(doc->dataTable().grid(0).text(1, 1), QStringLiteral("0.0 s"));
        doc.reset();
        sim.stop();
    }
}

// Every point a test read is on its curve, on screen, on paper and opened again, though the last
// ones were read past the plan's end: at the instrument's pace each reading takes longer than
// the 0.1 s interval. The curve's time range ends at the next whole second past the last time
// the record list shows instead; how far past the plan's end that is, the machine's load decides.
TEST_F(TsMeasurementTest, EveryPointReadIsOnTheCurve)
{
    tsWaitClock = WaitClock(1);
    connectTo({"--fault", "ge:delay=150"}, test::SimulatorProcess::Pace::Instrument);
    standAt(546);
    plan(0, 1, 0); // eleven points 0.1 s apart, each read in 0.15 s
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::Yes};
    dialogs->paths = {dir.filePath("late")};
    runTest(*doc);
    ASSERT_EQ(doc->RecordNo(), 11);
    EXPECT_EQ(doc->curve().displayed.xEnd, 1); // the next test's plan stays as it was
    auto opened = makeDocument();
    ASSERT_TRUE(opened->mmuOpenFile(dir.filePath("late.tis")));
    ASSERT_EQ(opened->TestTime(), doc->TestTime());
    for (FrmTS *d : {doc.get(), opened.get()}) {
        SCOPED_TRACE(d == doc.get() ? "measured" : "opened again");
        const QString lastShown = d->dataTable().grid(0).text(11, 1);
        const double lastListed = ParseLeadingReal(lastShown);
        ASSERT_GE(lastListed, 1.5) << lastShown.toStdString(); // ten readings of 0.15 s at least
        const double end = std::ceil(lastListed);
        const CurveScene &scene = d->curveView().scene();
        EXPECT_EQ(scene.mapping.xEnd, end) << "last point listed at " << lastShown.toStdString();
        EXPECT_EQ(scene.xAxis.edgeHigh, end) << "last point listed at " << lastShown.toStdString();
        EXPECT_EQ(SegmentsOnScreen(d->curveView()), 10);
        EXPECT_EQ(SegmentsOnPaper(*d), 10);
    }
}

// Stops: during the start wait (no points, nothing changed), and between points once five are
// in, the first stop question answered No: no point follows the stop.
TEST_F(TsMeasurementTest, StopsInTheStartWaitAndBetweenPoints)
{
    connectTo();
    standAt(546);
    {
        plan(100, 200, 3); // waits 100 s before the first point
        auto doc = makeDocument();
        doc->BlankDone = true;
        dialogs->answers = {Answer::Yes};
        EventProbe stop([&] {
            if (doc->TestRunning())
                doc->mmuStopTest();
        });
        runTest(*doc);
        EXPECT_EQ(doc->RecordNo(), 0);
        EXPECT_FALSE(doc->DataModified());
        EXPECT_FALSE(sent().contains(QStringLiteral("ge 20")));
        EXPECT_TRUE(shownTexts("question").contains(ResString(1211)));
        EXPECT_FALSE(shownTexts("question").contains(ResString(926)));
        EXPECT_TRUE(main->sampleTimerActive());
    }
    dialogs->shown.clear();
    plan(0, 10, 0); // 101 points at 100 ms
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No, Answer::Yes};
    int stoppedAt = 0;
    EventProbe stop([&] {
        if (!doc->TestRunning() || main->sciPort().busy())
            return; // asked between points, outside every transaction: a reading under way would still be kept
        if (doc->RecordNo() >= 2 && dialogs->answers.size() == 2)
            doc->mmuStopTest(); // No
        else if (doc->RecordNo() >= 5 && dialogs->answers.size() == 1) {
            stoppedAt = doc->RecordNo();
            doc->mmuStopTest(); // Yes
        }
    });
    runTest(*doc);
    EXPECT_GE(stoppedAt, 5);
    EXPECT_EQ(doc->RecordNo(), stoppedAt);
    EXPECT_EQ(doc->dataTable().grid(0).rows(), stoppedAt + 1);
    EXPECT_TRUE(doc->DataModified());
    EXPECT_EQ(shownTexts("question"), (QStringList{ResString(1211), ResString(1211)}));
    EXPECT_TRUE(main->sampleTimerActive());
}

// The record list of a test that outgrows its screen follows its newest row and shows, at the
// end, what a fresh drawing of it shows.
TEST_F(TsMeasurementTest, RecordListOfALongTestShowsWhatAFreshDrawingShows)
{
    connectTo();
    standAt(546);
    plan(0, 6, 0); // 61 points at 100 ms
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No};
    runTest(*doc);
    ASSERT_EQ(doc->RecordNo(), 61);
    DataGrid &records = doc->dataTable().grid(0);
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    ASSERT_GT(records.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(records.verticalScrollBar()->value(), records.verticalScrollBar()->maximum());
    const QImage screen = doc->screen()->grabWindow(doc->winId()).toImage();
    const qreal ratio = screen.devicePixelRatio();
    const QImage shown = screen.copy(QRect(records.mapTo(doc.get(), QPoint()) * ratio, records.size() * ratio));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), records.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// A start that is refused keeps the document's points, its picture and its list.
TEST_F(TsMeasurementTest, RefusedStartsKeepThePoints)
{
    struct Case {
        const char *name;
        double standAt;
        QStringList faults;
        QStringList messages;
    };
    const Case cases[] = {
        {"no blank of its own", 546, {}, {ResString(971)}},
        {"the move fails", 500, {"fault swl:wrong-echo"}, {ResString(1096)}},
        {"the blank's wavelength query fails", 500, {"fault getwl:wrong-echo"}, {ResString(977), ResString(1096)}},
        {"the blank fails", 500, {"fault rezero:wrong-echo"}, {ResString(977), ResString(1096)}},
    };
    connectTo();
    const QString path = writeScan("old.tis", {5100, 1100, 2100});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        standAt(c.standAt);
        ASSERT_TRUE(sim.setControl(c.faults));
        auto doc = makeDocument();
        doc->mmuOpenFile(path);
        runTest(*doc);
        EXPECT_EQ(shownTexts("information"), c.messages);
        EXPECT_FALSE(doc->TestRunning());
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_EQ(doc->RecordNo(), 3);
        EXPECT_EQ(doc->dataTable().grid(0).rows(), 4);
        EXPECT_FALSE(doc->DataModified());
        EXPECT_FALSE(sent().contains(QStringLiteral("ge 20")));
        ASSERT_TRUE(sim.setControl({}));
    }
}

// A file may hold a plan that the settings dialog refuses, an end not above its start: Start
// refuses it with the dialog's reason, before it moves, blanks or waits, and the points, their
// list and their picture stay as they were.
TEST_F(TsMeasurementTest, StartRefusesAPlanTheSettingsRefuse)
{
    const struct {
        int32_t start, end;
    } plans[] = {{100, 0}, {5, 0}, {7, 7}};
    connectTo();
    standAt(500); // a test would move to 546 nm first
    for (const auto &p : plans) {
        SCOPED_TRACE(testing::Message() << p.start << " to " << p.end << " s");
        const QString name = QStringLiteral("plan%1-%2.tis").arg(p.start).arg(p.end);
        auto doc = makeDocument();
        ASSERT_TRUE(doc->mmuOpenFile(writeScan(name, {5100, 1100, 2100}, p.end, 1, p.start)));
        doc->BlankDone = true;
        const std::vector<int32_t> energies = doc->TestEnergy();
        sim.clearLog();
        dialogs->shown.clear();
        runTest(*doc);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("information"));
        EXPECT_EQ(dialogs->shown[0].title, doc->windowTitle());
        EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("End Time Error."));
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_FALSE(doc->TestRunning());
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_EQ(doc->RecordNo(), 3);
        EXPECT_EQ(doc->TestEnergy(), energies);
        EXPECT_EQ(doc->dataTable().grid(0).rows(), 4);
        EXPECT_EQ(doc->curveView().scene().series.at(0).count(), 3);
        EXPECT_FALSE(doc->DataModified());
    }
}

// A move that fails while the instrument moves all the same, at a test's start or at the blank:
// the wavelength is read back, the bars and the shared wavelength show it, or none where that
// read fails too, and the communication error is said once.
TEST_F(TsMeasurementTest, AFailedMoveShowsTheWavelengthReadBack)
{
    struct Case {
        std::string what;
        bool start; // else the blank
        QStringList faults;
        int longestWaitMs;
        QStringList sent;
        QString shown; // the wavelength box; the status panel shows it without the leading blank
    };
    std::vector<Case> cases;
    for (bool start : {true, false}) {
        for (const test::FailedMove &move : test::kFailedMoves) {
            QStringList sent{"swl  546", "getwl"};
            if (!start)
                sent.prepend("getwl");
            cases.push_back({std::string(start ? "start " : "blank ") + move.fault, start, {move.fault},
                             move.longestWaitMs, sent, " 546.0nm"});
        }
    }
    cases.push_back({"read back unanswered", true, {"fault swl:wrong-echo", "fault getwl:wrong-echo"}, INT_MAX,
                     {"swl  546", "getwl", "getwl"}, ""});
    connectTo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        standAt(500);
        auto doc = makeDocument();
        ASSERT_TRUE(sim.setControl(c.faults));
        main->sciPort().setLongestReplyWaitMs(c.longestWaitMs);
        if (c.start)
            runTest(*doc);
        else
            doc->mmuOperationRezero();
        main->sciPort().setLongestReplyWaitMs(INT_MAX);
        ASSERT_TRUE(sim.setControl({}));
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(shownTexts("information"), QStringList{ResString(1096)});
        EXPECT_EQ(main->commandBars().editBox(701)->text(), c.shown);
        EXPECT_EQ(main->mainStatus()->panelText(4), c.shown.trimmed());
        const double shared = main->instrumentState().FrmMainWaveLength;
        if (c.shown.isEmpty())
            EXPECT_TRUE(std::isnan(shared)) << shared;
        else
            EXPECT_EQ(shared, 546.0);
        EXPECT_FALSE(doc->TestRunning());
        EXPECT_EQ(doc->RecordNo(), 0);
    }
}

// Closing during a test: No keeps it running; Yes stops it and the window stays open.
TEST_F(TsMeasurementTest, CloseDuringATestStopsItAndStaysOpen)
{
    connectTo();
    standAt(546);
    plan(0, 10, 0);
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No, Answer::Yes};
    bool closed = true;
    int attempts = 0;
    EventProbe close([&] {
        if (doc->TestRunning() && doc->RecordNo() >= 2 && attempts < 2) {
            ++attempts;
            closed = doc->close();
        }
    });
    runTest(*doc);
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(doc->isVisible());
    EXPECT_FALSE(doc->TestRunning());
    EXPECT_TRUE(doc->DataModified());
    EXPECT_LT(doc->RecordNo(), 101);
    EXPECT_TRUE(main->sampleTimerActive());
}

// File > Close (Ctrl+W) on a window whose test runs asks at once whether to stop it, as closing
// the window does; it does not wait for the test's end.
TEST_F(TsMeasurementTest, FileCloseDuringATestAsksToStopItAtOnce)
{
    connectTo();
    standAt(546);
    plan(0, 100, 0); // 1001 points at 100 ms
    auto *doc = new FrmTS(*main);
    main->showDocument(doc);
    doc->BlankDone = true;
    dialogs->answers = {Answer::Yes, Answer::No}; // stop; do not save the points
    bool askedAtOnce = false;
    bool closed = false;
    EventProbe close([&] {
        if (closed || !doc->TestRunning() || doc->RecordNo() < 2 || main->sciPort().busy())
            return;
        closed = true;
        main->CommandBars_Execute(113); // File > Close
        askedAtOnce = shownTexts("question").value(0) == ResString(1211);
    });
    runTest(*doc);
    EXPECT_TRUE(askedAtOnce);
    EXPECT_FALSE(doc->TestRunning());
    EXPECT_LT(doc->RecordNo(), 100);
}

// During a test no other instrument action starts; a blank outside a test becomes the
// program's blank.
TEST_F(TsMeasurementTest, BusyDuringATestAndTheDocumentBlank)
{
    connectTo();
    standAt(546);
    auto doc = makeDocument();
    doc->mmuOperationRezero();
    EXPECT_EQ(sent(), (QStringList{"getwl", "rezero", "ge 30"}));
    EXPECT_TRUE(dialogs->shown.isEmpty()); // no prompt at an unchanged wavelength
    EXPECT_TRUE(doc->BlankDone);
    EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, doc->DocumentBlank.referenceEnergy);

    plan(0, 1, 0);
    auto *running = new FrmTS(*main);
    main->showDocument(running); // the active document, owned by the workspace
    running->BlankDone = true;
    sim.clearLog();
    // Start Test is offered while no test runs, Stop Test while one runs.
    const auto offered = [this](int command) { return main->commandBars().action(command)->isEnabled(); };
    EXPECT_TRUE(offered(304));
    EXPECT_FALSE(offered(305));
    bool triedBusy = false;
    EventProbe probe([&] {
        if (running->TestRunning() && running->RecordNo() == 1 && !triedBusy) {
            triedBusy = true;
            EXPECT_FALSE(offered(304));
            EXPECT_TRUE(offered(305));
            EXPECT_TRUE(main->anyDocumentBusy());
            main->CommandBars_Execute(315); // the blank waits for the test's end
            main->CommandBars_Execute(304);
        }
    });
    runTest(*running);
    EXPECT_TRUE(triedBusy);
    EXPECT_EQ(sent().count(QStringLiteral("rezero")), 0);
    EXPECT_EQ(sent().count(QStringLiteral("ge 20")), 11);
    EXPECT_FALSE(main->anyDocumentBusy());
    EXPECT_TRUE(offered(304));
    EXPECT_FALSE(offered(305));
}

// An instrument that goes away ends the test as a stop would: the points so far are kept.
TEST_F(TsMeasurementTest, LostInstrumentEndsTheTest)
{
    connectTo();
    standAt(546);
    plan(0, 100, 0); // 1001 points at 100 ms
    auto doc = makeDocument();
    doc->BlankDone = true;
    EventProbe lose([&] {
        if (doc->TestRunning() && doc->RecordNo() == 3)
            sim.stop();
    });
    runTest(*doc);
    EXPECT_FALSE(doc->TestRunning());
    EXPECT_TRUE(WaitFor([&] { return !main->ConnectFlag; })); // the lost-instrument road follows the test
    EXPECT_GE(doc->RecordNo(), 3);
    EXPECT_LT(doc->RecordNo(), 10);
    EXPECT_TRUE(doc->DataModified());
    EXPECT_FALSE(shownTexts("question").contains(ResString(926)));
}

// A reading that fails in the middle of a test is no point: the test ends with the points so far
// and one message. An instrument that gives no answer at all is released as a lost one; one that
// answers without a reading (no number, too few readings, an energy it cannot give, a wrong
// echo, a refusal) stays connected: the live readings go on, and so do the blanks. The fault falls on the
// points' readings alone ("ge 20"), from the fourth point on.
TEST_F(TsMeasurementTest, AFailedReadingEndsTheTestWithItsPoints)
{
    const struct {
        const char *fault;
        bool lost;
    } rows[] = {
        {"fault ge 20:silent", true},
        {"fault ge 20:garbage", false},
        {"fault ge 20:short=5", false},
        {"fault ge 20:reply=-30000", false},
        {"fault ge 20:wrong-echo", false},
        {"fault ge 20:reply=Invalid Command.", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        sim.stop();
        connectTo();
        ASSERT_TRUE(sim.setControl({})); // the control file outlives the simulator
        standAt(546);
        plan(0, 100, 0); // 1001 points at 100 ms
        auto doc = makeDocument();
        doc->BlankDone = true;
        bool failing = false;
        EventProbe fail([&] {
            if (!failing && doc->TestRunning() && doc->RecordNo() == 3) {
                failing = sim.setControl({row.fault});
                main->sciPort().setLongestReplyWaitMs(3000); // the silent instrument's wait
            }
        });
        runTest(*doc);
        EXPECT_FALSE(doc->TestRunning());
        ASSERT_GE(doc->RecordNo(), 3);
        EXPECT_LT(doc->RecordNo(), 6);
        for (int i = 0; i < doc->RecordNo(); ++i)
            EXPECT_GT(doc->TestEnergy()[size_t(i)], 0) << i;
        EXPECT_EQ(doc->dataTable().grid(0).rows(), doc->RecordNo() + 1);
        EXPECT_TRUE(doc->DataModified());
        if (row.lost) {
            EXPECT_TRUE(WaitFor([&] { return !main->ConnectFlag; }));
            EXPECT_EQ(main->mainStatus()->panelText(1), ResString(1090));
        } else {
            EXPECT_TRUE(main->ConnectFlag);
            EXPECT_EQ(main->mainStatus()->panelText(1), ResString(1100));
            sim.clearLog();
            EXPECT_TRUE(WaitFor([&] { return sim.commands().contains(QStringLiteral("ge 10")); }));
            sim.clearLog();
            doc->mmuOperationRezero();
            EXPECT_TRUE(sent().contains(QStringLiteral("rezero")));
            EXPECT_TRUE(sent().contains(QStringLiteral("ge 30")));
            EXPECT_TRUE(main->ConnectFlag);
        }
        EXPECT_EQ(dialogs->messages(), QStringList{ResString(1096)});
    }
}

// Start Test on points not yet saved asks first: Cancel, or a save that does not happen, starts
// nothing and keeps the points; No starts; Yes saves, then starts. Saved points are not asked for.
TEST_F(TsMeasurementTest, StartAsksToSaveUnsavedPointsFirst)
{
    struct Case {
        const char *name;
        std::deque<Answer> answers;
        QString path;
        bool starts;
    };
    const Case cases[] = {
        {"Cancel", {Answer::Cancel}, {}, false},
        {"Yes, save cancelled", {Answer::Yes}, {}, false},
        {"No", {Answer::No, Answer::No}, {}, true},
        {"Yes, saved", {Answer::Yes, Answer::No}, dir.filePath("first"), true},
    };
    connectTo();
    standAt(546);
    plan(0, 1, 9); // one point: the interval is a minute
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = documentWithUnsavedPoints();
        const int32_t energy = doc->TestEnergy().at(0);
        ASSERT_TRUE(sim.setControl({"sample-abs 0.5"}));
        sim.clearLog();
        dialogs->shown.clear();
        dialogs->answers = c.answers;
        if (!c.path.isEmpty())
            dialogs->paths = {c.path};
        runTest(*doc);
        EXPECT_EQ(shownTexts("question").value(0), ResString(1210));
        EXPECT_EQ(sent().count(QStringLiteral("ge 20")), c.starts ? 1 : 0);
        EXPECT_EQ(doc->RecordNo(), 1);
        EXPECT_EQ(doc->TestEnergy().at(0) != energy, c.starts);
        ASSERT_TRUE(sim.setControl({}));
    }
    EXPECT_EQ(test::ReadBytes(dir.filePath("first.tis")).size(), 186);

    // Saved points: the test starts without a question.
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::Yes, Answer::No};
    dialogs->paths = {dir.filePath("second")};
    runTest(*doc);
    ASSERT_FALSE(doc->DataModified());
    dialogs->shown.clear();
    runTest(*doc);
    EXPECT_EQ(shownTexts("question"), QStringList{ResString(926)});
}

// Closing with changed points: No closes, Cancel stays, Yes with a cancelled save stays (the
// points would be lost), Yes with a written file closes.
TEST_F(TsMeasurementTest, CloseQuestionsOnChangedPoints)
{
    struct Case {
        const char *name;
        Answer answer;
        QString path;
        bool closes;
    };
    const Case cases[] = {
        {"No", Answer::No, {}, true},
        {"Cancel", Answer::Cancel, {}, false},
        {"Yes, save cancelled", Answer::Yes, {}, false},
        {"Yes, saved", Answer::Yes, dir.filePath("kept"), true},
    };
    connectTo();
    standAt(546);
    plan(0, 1, 9); // one point: the interval is a minute
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = documentWithUnsavedPoints();
        dialogs->shown.clear();
        dialogs->answers = {c.answer};
        if (!c.path.isEmpty())
            dialogs->paths = {c.path};
        EXPECT_EQ(doc->close(), c.closes);
        EXPECT_EQ(shownTexts("question"), QStringList{ResString(1210)});
        EXPECT_EQ(doc->DataModified(), c.path.isEmpty());
    }
    EXPECT_EQ(test::ReadBytes(dir.filePath("kept.tis")).size(), 186);
}

} // namespace
} // namespace halvex
