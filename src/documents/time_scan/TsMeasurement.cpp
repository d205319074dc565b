// The time-scan document's measurement: the test, its stop, and the document's blank.
#include "documents/time_scan/FrmTS.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/WaitClock.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/SamplingPause.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsPlan.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace halvex {
namespace {

constexpr int32_t kPointReadings = 20; // the 10th smallest is taken
constexpr int32_t kBlankReadings = 30; // the 15th smallest

int32_t WholeSeconds(double seconds)
{
    return int32_t(std::clamp<int64_t>(RoundHalfEven(seconds), std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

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

// The window stays busy until the test's measuring has returned; only then does the host hear
// that the test has ended (a program end may be waiting for it).
void FrmTS::mmuStartTest()
{
    if (!m_main.connected()) {
        information(976);
        return;
    }
    if (isBusy())
        return; // a test or an export of this window runs
    {
        const QScopedValueRollback measuring(m_measuring, true);
        RunTest();
    }
    m_main.measurementEnded();
}

// A test: move to the work wavelength and blank there when it changed, refuse without a blank
// of this document's own, wait the start time, then read one point per interval. The sampling
// timer is off for the whole test and runs again however it ends. A refused start keeps the
// document's points; they go when measuring begins.
void FrmTS::RunTest()
{
    SamplingPause pause(m_main);
    const TsTestPlan plan = PlanTest(WholeSeconds(m_curve.displayed.xStart), WholeSeconds(m_curve.displayed.xEnd),
                                     m_intervalMs, m_curve.configured.xStart);
    setTestRunning(true);
    if (m_main.instrumentState().FrmMainWaveLength != WorkWL) {
        if (!MoveToWorkWL()) {
            setTestRunning(false);
            return;
        }
        information(977);
        mmuOperationRezero();
        if (!m_testRunning || !m_main.sciPort().isOpen()) {
            setTestRunning(false); // stopped, or the blank's reading failed: the instrument is taken as gone
            return;
        }
        information(978);
    }
    if (!BlankDone) {
        information(971);
        setTestRunning(false);
        return;
    }
    if (!m_testRunning)
        return; // stopped while moving or blanking: the points stay
    BlankAmp = m_main.instrumentState().FrmMainAmp;
    BlankFullEnergy = m_main.instrumentState().FrmMainFullEnergy;
    BlankBaseEnergy = m_main.instrumentState().FrmMainBaseEnergy;
    BeginMeasuring(plan);
    if (!WaitWhileRunning(m_main.waitClock().elapsedMs() + plan.startWaitMs)) {
        setTestRunning(false);
        return;
    }
    if (!MeasurePoints(plan)) {
        m_dataModified = true;
        setTestRunning(false);
        return;
    }
    m_dataModified = true;
    if (m_main.commonDialog().question(this, windowTitle(), ResString(926), CommonDialog::Buttons::YesNo)
        == CommonDialog::Answer::Yes)
        (void)SaveDocument(true);
    QApplication::beep();
    setTestRunning(false);
}

// The old points, peaks and record list go; the picture shows the empty frame of the plan.
void FrmTS::BeginMeasuring(const TsTestPlan &plan)
{
    m_peakIndex.clear();
    m_valleyIndex.clear();
    m_recordNo = 0;
    m_planPointNo = plan.points;
    m_testEnergy.assign(size_t(plan.points), 0);
    m_testTime.assign(size_t(plan.points), 0.0);
    RedrawCurveView();
    ResetRecordList();
}

// Reads the planned points; false when the test was stopped or the instrument went away.
bool FrmTS::MeasurePoints(const TsTestPlan &plan)
{
    for (int i = 0; i < plan.points; ++i) {
        if (!m_main.connected() || !m_main.sciPort().isOpen())
            return false; // the instrument went away: no reading can follow
        if (!MeasurePoint(plan, i))
            return false;
        const int64_t last = m_main.waitClock().elapsedMs();
        m_main.ToolsBarAbsData(AbsOf(i));
        m_main.ToolsBarTransData(TransOf(i));
        if (!WaitWhileRunning(last + plan.intervalMs))
            return false;
    }
    return true;
}

// One point: its energy, nominal time, row and curve segment. A failed reading is no point:
// the test ends and the instrument is taken as gone.
bool FrmTS::MeasurePoint(const TsTestPlan &plan, int i)
{
    int32_t count = kPointReadings;
    const std::optional<int32_t> energy = m_main.instrument().ReadEnergy(count);
    if (!energy) {
        if (!m_main.sciPort().aborted()) // a reading that Stop Test ended is no failure
            m_main.instrumentFailed();
        return false;
    }
    m_testEnergy[size_t(i)] = *energy;
    m_testTime[size_t(i)] = plan.timeOf(i);
    AppendRecordRow(i);
    const double value = m_curve.displayMode == 1 ? AbsOf(i) : TransOf(i);
    m_curve.view().appendPoint(0, m_testTime[size_t(i)], value);
    m_recordNo = i + 1;
    return true;
}

bool FrmTS::WaitWhileRunning(int64_t untilMs)
{
    while (m_testRunning) {
        const int64_t left = untilMs - m_main.waitClock().elapsedMs();
        if (left <= 0)
            return true;
        QEventLoop loop;
        QTimer::singleShot(m_main.waitClock().realMs(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        m_waitLoop = &loop;
        loop.exec();
        m_waitLoop = nullptr;
    }
    return false;
}

// Ends the wait between points, or the point's reading that waits for the instrument.
void FrmTS::StopRunningTest()
{
    setTestRunning(false);
    if (m_waitLoop)
        m_waitLoop->quit();
    m_main.sciPort().abortExchange();
}

void FrmTS::mmuStopTest()
{
    if (m_testRunning && AskToStopTest())
        StopRunningTest();
}

bool FrmTS::AskToStopTest()
{
    return m_main.commonDialog().question(this, windowTitle(), ResString(1211), CommonDialog::Buttons::YesNo,
                                          CommonDialog::Icon::Information)
        == CommonDialog::Answer::Yes;
}

// The document's blank, at the work wavelength. It becomes the program's blank too. A failed
// exchange, or a reference reading that fails, leaves every blank as it was.
void FrmTS::mmuOperationRezero()
{
    BusyGuard busy(m_curve.busyState());
    if (!busy.acquired())
        return;
    SamplingPause pause(m_main);
    double wl = 0;
    if (!m_main.instrument().CmdGetWL(wl))
        return;
    if (m_main.instrumentState().FrmMainWaveLength != WorkWL) {
        if (!MoveToWorkWL())
            return;
        information(977);
    }
    (void)TakeBlank();
}

bool FrmTS::TakeBlank()
{
    InstrumentCommands &cmd = m_main.instrument();
    int32_t energy = 0, gain = 0;
    if (!cmd.CmdRezero(energy, gain))
        return false;
    int32_t count = kBlankReadings;
    const std::optional<int32_t> reference = cmd.ReadEnergy(count);
    if (!reference) {
        if (!m_main.sciPort().aborted())
            m_main.instrumentFailed();
        return false;
    }
    if (*reference == 0)
        return false;
    BlankAmp = gain;
    const auto &dark = m_main.instrumentState().DarkEnergyTable;
    if (gain >= 0 && size_t(gain) < dark.size())
        BlankBaseEnergy = dark[size_t(gain)];
    BlankFullEnergy = *reference;
    m_main.ToolsBarAbsData(CalcAbs(BlankFullEnergy, BlankFullEnergy, BlankBaseEnergy));
    m_main.ToolsBarTransData(CalcTrans(BlankFullEnergy, BlankFullEnergy, BlankBaseEnergy));
    m_main.ToolsBarFullEnergyData(BlankFullEnergy, BlankBaseEnergy, BlankAmp);
    BlankDone = true;
    return true;
}

// Moves the instrument to the work wavelength, which takes the instrument's clamp.
bool FrmTS::MoveToWorkWL()
{
    ShowMovingTo();
    if (!m_main.instrument().CmdSetWL(WorkWL)) {
        ShowKnownWavelength(m_main);
        return false;
    }
    m_main.instrumentState().FrmMainWaveLength = WorkWL;
    ShowWorkWL();
    return true;
}

void FrmTS::ShowMovingTo()
{
    m_main.ToolsBarClearWaveLength(QStringLiteral("Moving"));
    m_main.StatusBarWaveLength(ResString(931) + FormatPattern(WorkWL, m_main.numberFormats().x) + QStringLiteral("nm"));
}

void FrmTS::ShowWorkWL()
{
    m_main.ToolsBarWaveLength(WorkWL);
    m_main.StatusBarWaveLength(FormatPattern(WorkWL, m_main.numberFormats().x) + QStringLiteral("nm"));
}

} // namespace halvex
