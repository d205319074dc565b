// The time-scan document's measurement: the test, its stop, and the document's blank.
#include "documents/time_scan/FrmTS.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/WaitClock.h"
#include "documents/common/BlankReadiness.h"
#include "documents/common/ClosingQuestions.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/SamplingPause.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsAxes.h"
#include "documents/time_scan/TsConfigRules.h"
#include "documents/time_scan/TsPlan.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace halvex {
namespace {

constexpr int32_t kPointReadings = 20; // the 10th smallest is taken
constexpr int kPortBusyRetryMs = 10;   // a point due while another transaction runs
constexpr int kCommunicationError = 1096;
constexpr int kNoBlank = 971;

} // namespace

const std::vector<int> &FrmTS::commandsNotCarriedOut() const
{
    static const std::vector<int> idle = {305, 313, 412};
    static const std::vector<int> testing = {304, 313, 412};
    return m_testRunning ? testing : idle;
}

void FrmTS::setTestRunning(bool running)
{
    if (running == m_testRunning)
        return;
    m_testRunning = running;
    m_main.commandsChanged();
}

// The window stays busy until the test's measuring has ended; only then does the host hear
// that the test has ended (a program end may be waiting for it). A plan that the settings
// dialog would refuse (a file may hold one) is refused as the dialog refuses it, before
// anything else. The move and the blank run here; the points are read later, each from the
// event loop when it falls due.
void FrmTS::mmuStartTest()
{
    if (!m_main.connected()) {
        information(976);
        return;
    }
    if (isBusy())
        return; // a test or an export of this window runs
    const TsTestPlan plan = PlanTest(WholeSecond(m_curve.displayed.xStart), WholeSecond(m_curve.displayed.xEnd), m_intervalMs);
    if (const int planError = TimePlanError(plan.startSecond, plan.endSecond)) {
        information(planError);
        return;
    }
    if (!KeepUnsavedPoints())
        return;
    // Where the instrument stands at the work wavelength no blank is taken: the document's own
    // must serve it, checked before the test's pause, so that a refused start sends nothing.
    if (standsAtWorkWL() && !StartHasBlank(m_main, this, BlankDone ? &DocumentBlank : nullptr, WorkWL, kNoBlank))
        return;
    m_measuring = true;
    m_startWaitOver = false;
    m_testPause.emplace(m_main);
    if (!BeginTest(plan))
        EndTest(false);
}

bool FrmTS::KeepUnsavedPoints()
{
    if (!m_dataModified || m_recordNo == 0)
        return true;
    switch (AskToSaveChanges(m_main.commonDialog(), this)) {
    case SaveAnswer::KeepOpen: return false;
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Save: return SaveDocument(false);
    }
    return false;
}

// A test: move to the work wavelength and blank there when it changed (where it stands there, the
// start has made sure of the document's own blank), set the gain of that blank (it becomes the
// live readings' blank too), then schedule the points: the first when the start time has passed,
// each next one interval after the one before was due (TsSchedule). A refused start keeps the
// document's points; they go when measuring begins. Without a start wait the first point is
// read here at once, at the test's start: from the event loop it would come only after what
// the loop holds by then (the repaint of the emptied picture and list, or of what a closed
// prompt uncovered), stored late by that.
bool FrmTS::BeginTest(const TsTestPlan &plan)
{
    setTestRunning(true);
    if (!standsAtWorkWL()) {
        if (!MoveToWorkWL()) {
            m_main.reportExchangeFailure(this, kCommunicationError);
            return false;
        }
        information(977);
        if (!BlankAtWorkWL() || !m_testRunning)
            return false; // the blank failed (said so), or the test was stopped
        information(978);
    }
    if (!m_testRunning)
        return false; // stopped while moving or blanking: the points stay
    if (!ReadyForBlank(m_main, DocumentBlank)) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    BeginMeasuring(plan);
    m_plan = plan;
    m_startMs = m_main.waitClock().elapsedMs();
    m_schedule = TsSchedule(m_startMs + plan.startWaitMs, plan.intervalMs);
    MeasureDuePoint();
    return true;
}

// The old points, peaks and record list go; the picture shows the empty frame of the plan (a
// zoom's range, when one shaped it, is the points' own range from now on), and the points to
// come keep the plan of this moment (the wavelength as the move left it, the range planned over).
void FrmTS::BeginMeasuring(const TsTestPlan &plan)
{
    m_peakIndex.clear();
    m_valleyIndex.clear();
    m_recordNo = 0;
    m_curve.takeXAsDataRange();
    m_pointsPlan = {WorkWL, IntervalSecond, double(plan.startSecond), double(plan.endSecond)};
    m_testEnergy.assign(size_t(plan.points), 0);
    m_testTime.assign(size_t(plan.points), 0.0);
    RedrawCurveView();
    ResetRecordList();
}

int64_t FrmTS::NextDueMs() const
{
    return m_schedule.dueMs(m_recordNo);
}

void FrmTS::ScheduleNextPoint()
{
    m_pointTimer.start(m_main.waitClock().realMs(NextDueMs() - m_main.waitClock().elapsedMs()));
}

// Runs from whatever event loop is running (a dialog's too), and from the start for its first
// step; a step not yet due is scheduled. The stop question holds the schedule while it stands
// open; another transaction on the port (the instrument answers one at a time) delays the point
// until it has returned. A late point is read at once, never skipped, and keeps the time it was
// read; one late by more than an interval starts the schedule again.
void FrmTS::MeasureDuePoint()
{
    if (!m_testRunning) {
        EndTest(false);
        return;
    }
    if (m_askingToStop) {
        m_dueWhileAsking = true;
        return;
    }
    if (m_main.waitClock().elapsedMs() < NextDueMs()) {
        ScheduleNextPoint(); // a timer that came early
        return;
    }
    if (!m_main.sciPort().isFree()) {
        m_pointTimer.start(kPortBusyRetryMs);
        return;
    }
    m_schedule.take(m_recordNo, m_main.waitClock().elapsedMs());
    m_startWaitOver = true;
    if (m_recordNo >= m_plan.points) {
        EndTest(true);
        return;
    }
    if (!m_main.connected() || !m_main.sciPort().isOpen() || !BeginPoint(m_recordNo))
        EndTest(false); // the instrument went away
}

// A point's reading is asked for; the event loop goes on until its answer comes. A reading
// without an energy is no point: the test ends with the points so far. An instrument that gave
// no answer at all is taken as gone; an answer that held no reading, or refused the reading, is
// said once, and the connection, the blanks and the live readings go on; a reading that Stop
// Test ended is no failure.
bool FrmTS::BeginPoint(int i)
{
    using ReadEnd = InstrumentCommands::ReadEnd;
    const int64_t readMs = m_main.waitClock().elapsedMs();
    int32_t count = kPointReadings;
    const auto read = [this, i, readMs](std::optional<int32_t> energy, ReadEnd end) {
        m_readingPoint = false;
        if (!energy) {
            if (end == ReadEnd::NoAnswer)
                m_main.instrumentFailed();
            EndTest(false);
            if (end == ReadEnd::NoReading || end == ReadEnd::Refused)
                m_main.reportExchangeFailure(this, kCommunicationError);
            return;
        }
        PointRead(i, readMs, *energy);
        m_main.ToolsBarAbsData(AbsOf(i));
        m_main.ToolsBarTransData(TransOf(i));
        if (m_testRunning)
            ScheduleNextPoint();
        else
            EndTest(false);
    };
    if (!m_main.instrument().BeginReadEnergy(count, InstrumentCommands::kEnergyTimeoutSeconds, this, read)) {
        m_main.instrumentFailed();
        return false;
    }
    m_readingPoint = true;
    return true;
}

// One point: its energy, the time it was read, row and curve segment (the whole curve again
// when the range it shows changes: a point read past the plan's end).
void FrmTS::PointRead(int i, int64_t readMs, int32_t energy)
{
    m_testEnergy[size_t(i)] = energy;
    m_testTime[size_t(i)] = TsTestPlan::timeAt(readMs - m_startMs);
    AppendRecordRow(i);
    const double value = m_curve.displayMode == 1 ? AbsOf(i) : TransOf(i);
    m_curve.view().appendPoint(0, TimeOnAxis(m_testTime[size_t(i)], m_curve.view().scene().mapping.xEnd), value);
    m_recordNo = i + 1;
    FitCurveToPoints();
}

// A test refused at its start, or stopped before its first point was due, changes nothing; once
// points were due, what was read counts as changed. A whole plan asks whether to save, and beeps;
// the question stands over the whole curve.
void FrmTS::EndTest(bool planDone)
{
    m_pointTimer.stop();
    if (m_startWaitOver)
        m_dataModified = true;
    FitCurveToPoints();
    if (planDone) {
        if (m_main.commonDialog().question(this, windowTitle(), ResString(926), CommonDialog::Buttons::YesNo)
            == CommonDialog::Answer::Yes)
            (void)SaveDocument(true);
        QApplication::beep();
    }
    setTestRunning(false);
    m_testPause.reset();
    m_measuring = false;
    m_main.measurementEnded();
}

// Ends the wait between points at once, or the point's reading that waits for the instrument.
void FrmTS::StopRunningTest()
{
    setTestRunning(false);
    if (!m_measuring)
        return;
    if (m_readingPoint)
        m_main.sciPort().abortExchange();
    else
        m_pointTimer.start(0);
}

void FrmTS::mmuStopTest()
{
    if (m_testRunning && AskToStopTest())
        StopRunningTest();
}

bool FrmTS::AskToStopTest()
{
    bool stop = false;
    {
        const QScopedValueRollback asking(m_askingToStop, true);
        stop = m_main.commonDialog().question(this, windowTitle(), ResString(1211), CommonDialog::Buttons::YesNo,
                                              CommonDialog::Icon::Information)
            == CommonDialog::Answer::Yes;
    }
    if (std::exchange(m_dueWhileAsking, false) && !stop)
        m_pointTimer.start(0); // the step that fell due meanwhile runs now
    return stop;
}

void FrmTS::mmuOperationRezero()
{
    (void)BlankAtWorkWL();
}

// The document's blank, at the work wavelength, after a move there where the instrument stands
// elsewhere. It becomes the program's blank too. A failure is said once and leaves every blank
// as it was; false then.
bool FrmTS::BlankAtWorkWL()
{
    BusyGuard busy(m_curve.busyState());
    if (!busy.acquired())
        return false; // the window's blank or export runs
    SamplingPause pause(m_main);
    double wl = 0;
    bool done = m_main.instrument().CmdGetWL(wl);
    if (done && !standsAtWorkWL()) {
        done = MoveToWorkWL();
        if (done)
            information(977);
    }
    if (done)
        return TakeBlank(); // says its own failure
    m_main.reportExchangeFailure(this, kCommunicationError); // none after a loss: that is said once
    return false;
}

// A blank that fails (a refused "rezero", a reading that fails or reads nothing) says the
// communication error once and keeps every blank as it was; one that Stop Test ended is no
// failure. A port that went away is taken as a lost instrument when the blank's pause ends.
bool FrmTS::TakeBlank()
{
    const std::optional<Blank> taken = m_main.instrument().ReadBlank(DocumentBlank, 0);
    if (!taken) {
        if (!m_main.sciPort().aborted())
            m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    DocumentBlank = *taken;
    const Blank &blank = DocumentBlank;
    m_main.ToolsBarAbsData(CalcAbs(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
    m_main.ToolsBarTransData(CalcTrans(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
    m_main.ToolsBarFullEnergyData(blank);
    BlankDone = true;
    return true;
}

bool FrmTS::standsAtWorkWL() const
{
    return m_main.instrumentState().FrmMainWaveLength == WorkWL;
}

// Moves the instrument to the work wavelength, which takes the instrument's clamp; a failed
// move shows the wavelength read back.
bool FrmTS::MoveToWorkWL()
{
    m_main.ToolsBarClearWaveLength(QStringLiteral("Moving"));
    m_main.StatusBarWaveLength(ResString(931) + FormatPattern(WorkWL, m_main.numberFormats().x) + QStringLiteral("nm"));
    return MoveToWavelength(m_main, WorkWL);
}

} // namespace halvex
