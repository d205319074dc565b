// Connecting to the instrument and releasing it.
#include "shell/FrmMain.h"

#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"
#include "documents/common/KeptFocus.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentGate.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

#include <optional>

namespace halvex {

namespace {

constexpr int kCommunicationErrorText = 1096;

// Shows the busy pointer and disables the window for a scope; both are restored on every path,
// and the focus is given back.
class BusyScope {
public:
    explicit BusyScope(QWidget &window)
        : m_window(window)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window.setEnabled(false);
    }
    ~BusyScope()
    {
        m_window.setEnabled(true);
        m_focus.restore();
        QApplication::restoreOverrideCursor();
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    KeptFocus m_focus; // before the window is disabled
    QWidget &m_window;
};

} // namespace

void FrmMain::ConnectCommand()
{
    if (!ConnectFlag && !m_connecting)
        mmuOperationConnect();
}

void FrmMain::ReleaseCommand()
{
    if (ConnectFlag)
        Disconnect();
}

void FrmMain::mmuOperationConnect()
{
    if (m_connecting)
        return;
    if (!serialLockUsable())
        return;
    const auto connected = qScopeGuard([this] { wakeWaitingWork(); }); // after m_connecting is reset
    const QScopedValueRollback<bool> connecting(m_connecting, true);
    SamplingPause pause(*this); // the live readings start at its end only after a blank
    bool allRead = true; // the wavelength, the dark table, the blank and the wavelength range
    {
        BusyScope busy(*this);
        InstrumentCommands &cmd = *m_commands;
        if (!cmd.FindInstrumentPort(AutoSearch, m_settings)) {
            (void)cmd.CloseInstrumentPort();
            m_commonDialog->information(this, windowTitle(), ResString(1097));
            return;
        }
        if (!cmd.CmdConnect()) {
            (void)cmd.CloseInstrumentPort();
            m_commonDialog->information(this, windowTitle(), ResString(1099));
            return;
        }
        ConnectFlag = true;

        double wavelength = 0.0;
        if (cmd.CmdGetWL(wavelength)) { // the toolbar shows the wavelength read back
            ToolsBarAbsData(0.0); // while the blank is under way
            ToolsBarTransData(100.0);
        } else { // not known: none shows, and the blank asks for it once more
            ForgetKnownWavelength(*this);
        }
        // The blank reads this connection's dark table first ("getdark").
        if (const std::optional<Blank> blank = cmd.RezeroBlank(m_instrument.FrmMainBlank)) {
            ToolsBarFullEnergyData(*blank);
            showBlankReadouts();
        } else {
            // The blank of before may be another instrument's, or one reset since: it serves no
            // more, and no absorbance or %T shows until a blank is taken.
            allRead = false;
            m_instrument.FrmMainBlank.servesNoMore();
            clearLiveValues();
            pause.keepStopped();
        }
        m_status->setPanelText(1, ResString(1100));

        int32_t sampler = 0;
        (void)cmd.CmdGetSampler(sampler);
        m_instrument.SamplerPresent = sampler != 0;
        if (!m_instrument.SamplerPresent)
            m_status->setPanelText(2, ResString(1101));

        if (!cmd.ReadWavelengthRange())
            allRead = false;
    }
    if (!allRead) // the connection stays; what it did not read is said once, as a failed exchange
        reportExchangeFailure(this, kCommunicationErrorText);
}

// A blank just taken shows 0 Abs / 100 %T where it serves the wavelength the instrument stands
// at; one of a wavelength not known shows none.
void FrmMain::showBlankReadouts()
{
    const Blank &blank = m_instrument.FrmMainBlank;
    if (!blank.serves(m_instrument.FrmMainWaveLength)) {
        clearLiveValues();
        return;
    }
    ToolsBarAbsData(CalcAbs(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
    ToolsBarTransData(CalcTrans(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
}

void FrmMain::Disconnect()
{
    SampleTimerStop();
    (void)m_commands->CmdQuit();
    enterReleasedState();
}

// The state Release leaves: not connected, port closed, readouts empty, status panels reset.
void FrmMain::enterReleasedState()
{
    SampleTimerStop();
    ConnectFlag = false;
    m_failedReadings = 0;
    m_status->setPanelText(1, ResString(1090));
    for (int id : {701, 703, 705})
        if (QLineEdit *edit = m_commandBars->editBox(id))
            edit->clear();
    (void)m_commands->CloseInstrumentPort();
    m_status->ResetStatusBarTexts();
}

// The first pause greys the instrument commands and the end of the last gives them back, at
// once: a click given while the action waits for the instrument finds them grey.
void FrmMain::beginSamplingPause()
{
    if (++m_samplingPauses == 1)
        updateCommandStates();
    SampleTimerStop();
}

void FrmMain::endSamplingPause(bool restart)
{
    if (--m_samplingPauses > 0)
        return;
    updateCommandStates();
    checkInstrumentLink();
    if (restart && ConnectFlag && m_port->isOpen())
        SampleTimerStart();
}

// A port that went away under an exchange leads, once the action that used it has ended, to
// the lost-instrument road.
void FrmMain::checkInstrumentLink()
{
    if (!ConnectFlag || m_port->isOpen() || m_lostQueued)
        return;
    m_lostQueued = true;
    QTimer::singleShot(0, this, &FrmMain::releaseLostInstrument);
}

// The instrument went away: the window goes to the released state without talking to it, says
// so once, and stays idle until the user connects again.
void FrmMain::releaseLostInstrument()
{
    m_lostQueued = false;
    if (!ConnectFlag || m_samplingPauses > 0 || m_connecting)
        return; // released meanwhile, or an action still runs: its end comes back here
    enterReleasedState();
    // A window that said an exchange failed, with no answer taken from the instrument since (a
    // failed exchange or an answer that holds no number is none), said this loss: one message.
    const bool said = m_lossSaidAtAnswers == m_commands->answersTaken();
    m_lossSaidAtAnswers.reset();
    if (!said)
        m_commonDialog->information(this, windowTitle(), ResString(kCommunicationErrorText));
}

// Several failed readings in a row are taken as the instrument gone, as a failing port is. A
// reading or gain that the instrument refused was answered: the instrument is there, and the
// count starts again.
void FrmMain::liveReadingFailed(bool refused)
{
    if (refused)
        m_failedReadings = 0;
    else if (++m_failedReadings >= kFailedReadingsForLost)
        instrumentFailed();
}

void FrmMain::instrumentFailed()
{
    (void)m_commands->CloseInstrumentPort();
    checkInstrumentLink();
}

void FrmMain::reportExchangeFailure(QWidget *window, int textNumber)
{
    if (!m_port->isOpen())
        return;
    m_lossSaidAtAnswers = m_commands->answersTaken();
    m_commonDialog->information(window, window->windowTitle(), ResString(textNumber));
}

// The busy pointer shows while a transaction that an action waits for takes its time (a live
// reading or a test's point runs in the background).
void FrmMain::instrumentUiHook(int phase)
{
    const auto uiPhase = SciPort::UiPhase(phase);
    if (uiPhase == SciPort::UiPhase::Waiting && !m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    } else if (uiPhase == SciPort::UiPhase::AfterWait && m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

// Every tick (100 ms in the program) one energy reading is asked for, unless the last one has
// not been taken yet; it goes into the ring when it arrives, and every fifth reading the
// readouts show the ring's mean without its largest and smallest value. A failed reading is
// left out of the ring. A tick that finds the port taken (an
// action's pause, a transaction of a dialog that leaves the readings running, the last tick's
// reading) or work waiting for the port reads nothing and is no failed reading.
void FrmMain::SampleTimer_Timer()
{
    if (!m_dataDisplayToolsbarFlag || m_samplingPauses > 0 || m_liveReading || !m_port->isFree() || m_gate->pending())
        return;
    if (!m_commands->standsAtGainOf(m_instrument.FrmMainBlank)) {
        readyLiveGain();
        return;
    }
    int32_t count = 10;
    m_liveReading = m_commands->BeginReadEnergy(
        count, kLiveReadingWaitSeconds, this,
        [this](std::optional<int32_t> energy, InstrumentCommands::ReadEnd end) {
            liveReadingDone(energy, end == InstrumentCommands::ReadEnd::Refused);
        });
    if (!m_liveReading)
        liveReadingFailed(false);
}

// The live readings read at the gain of the blank they show against: where the instrument may
// stand at another, a tick sets that gain instead of reading, and the ring starts again. A
// failed "sa" counts as a failed reading.
void FrmMain::readyLiveGain()
{
    m_energyRing.restart();
    m_liveReading = m_commands->BeginSetGainOf(m_instrument.FrmMainBlank, this, [this](bool ok, bool refused) {
        m_liveReading = false;
        if (!ok && m_sampleTimer->isActive())
            liveReadingFailed(refused);
    });
    if (!m_liveReading)
        liveReadingFailed(false);
}

// A reading that arrives after the readings stopped (a pause, a release) counts for nothing.
// Absorbance and %T show only against a blank taken at the wavelength the instrument stands at;
// elsewhere their boxes stay empty. The ring holds only readings taken since it last started
// again (see EnergyRing), so what shows was read at that wavelength and gain.
void FrmMain::liveReadingDone(std::optional<int32_t> energy, bool refused)
{
    m_liveReading = false;
    if (!m_sampleTimer->isActive())
        return;
    if (!energy) {
        liveReadingFailed(refused);
        return;
    }
    m_failedReadings = 0;
    if (!m_energyRing.add(*energy))
        return;
    ToolsBarWaveLength(m_instrument.FrmMainWaveLength);
    const Blank &blank = m_instrument.FrmMainBlank;
    if (!blank.serves(m_instrument.FrmMainWaveLength)) {
        clearLiveValues();
        return;
    }
    FrmMainTransValue = CalcTrans(*m_energyRing.mean(), blank.referenceEnergy, blank.darkEnergy);
    FrmMainAbsValue = TransToAbs(FrmMainTransValue);
    ToolsBarAbsData(FrmMainAbsValue);
    ToolsBarTransData(FrmMainTransValue);
}

} // namespace halvex
