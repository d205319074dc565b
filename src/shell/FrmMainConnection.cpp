// Connecting to the instrument and releasing it.
#include "shell/FrmMain.h"

#include "instrument/EnergyRing.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace halvex {

namespace {

// Shows the busy pointer and disables the window for a scope; both are restored on every path.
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
        QApplication::restoreOverrideCursor();
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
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
    m_connecting = true;
    SampleTimerStop();
    {
        BusyScope busy(*this);
        InstrumentCommands &cmd = *m_commands;
        if (!cmd.FindInstrumentPort(AutoSearch, m_settings)) {
            (void)cmd.CloseInstrumentPort();
            m_connecting = false;
            m_commonDialog->information(this, windowTitle(), ResString(1097));
            return;
        }
        if (!cmd.CmdConnect()) {
            (void)cmd.CloseInstrumentPort();
            m_connecting = false;
            m_commonDialog->information(this, windowTitle(), ResString(1099));
            return;
        }
        ConnectFlag = true;

        double wavelength = 0.0;
        if (cmd.CmdGetWL(wavelength)) {
            FrmMainWaveLength = wavelength;
            ToolsBarWaveLength(FrmMainWaveLength);
            ToolsBarAbsData(0.0);
            ToolsBarTransData(100.0);
        }
        int32_t energy = 0, gain = 0;
        if (cmd.CmdGetDark(m_instrument.DarkEnergyTable) && cmd.CmdRezero(energy, gain)) {
            FrmMainAmp = gain;
            if (gain >= 0 && gain < InstrumentState::kDarkTableSize)
                FrmMainBaseEnergy = m_instrument.DarkEnergyTable[size_t(gain)];
            FrmMainFullEnergy = energy;
            mmuSetEnergy(FrmMainFullEnergy);
            showBlankReadouts();
            SampleTimerStart();
        }
        m_status->setPanelText(1, ResString(1100));

        int32_t sampler = 0;
        (void)cmd.CmdGetSampler(sampler);
        m_instrument.SamplerPresent = sampler != 0;
        if (!m_instrument.SamplerPresent)
            m_status->setPanelText(2, ResString(1101));

        double range = 0.0;
        if (cmd.CmdGetStartWL(range))
            m_instrument.InstrumentMinWL = range;
        if (cmd.CmdGetEndWL(range))
            m_instrument.InstrumentMaxWL = range;
    }
    m_connecting = false;
}

void FrmMain::showBlankReadouts()
{
    ToolsBarAbsData(CalcAbs(FrmMainFullEnergy, FrmMainFullEnergy, FrmMainBaseEnergy));
    ToolsBarTransData(CalcTrans(FrmMainFullEnergy, FrmMainFullEnergy, FrmMainBaseEnergy));
}

void FrmMain::Disconnect()
{
    SampleTimerStop();
    (void)m_commands->CmdQuit();
    ConnectFlag = false;
    m_status->setPanelText(1, ResString(1090));
    for (int id : {701, 703, 705})
        if (QLineEdit *edit = m_commandBars->editBox(id))
            edit->clear();
    (void)m_commands->CloseInstrumentPort();
    m_status->ResetStatusBarTexts();
}

// Closing while connected asks the instrument for its wavelength first; only when it answers
// is the instrument released.
bool FrmMain::releaseForClosing()
{
    double wavelength = 0.0;
    if (!m_commands->CmdGetWL(wavelength))
        return false;
    Disconnect();
    return true;
}

// Every 100 ms one energy reading goes into the ring; every fifth tick the readouts show the
// ring's mean without its largest and smallest value.
void FrmMain::SampleTimer_Timer()
{
    if (!m_dataDisplayToolsbarFlag || m_sampling)
        return;
    m_sampling = true;
    const int slot = EnergyIdx;
    int32_t count = 10;
    m_energyRing[size_t(slot)] = m_commands->CmdGetEnergy(count);
    m_sampling = false;
    EnergyIdx = slot + 1 >= int(m_energyRing.size()) ? 0 : slot + 1;
    if (EnergyIdx % 5 != 0)
        return;
    const int32_t mean = TrimmedRingMean(m_energyRing);
    FrmMainTransValue = CalcTrans(mean, FrmMainFullEnergy, FrmMainBaseEnergy);
    FrmMainAbsValue = TransToAbs(FrmMainTransValue);
    ToolsBarWaveLength(FrmMainWaveLength);
    ToolsBarAbsData(FrmMainAbsValue);
    ToolsBarTransData(FrmMainTransValue);
}

} // namespace halvex
