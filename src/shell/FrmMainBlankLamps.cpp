// The main window's blank and the lamp switches.
#include "shell/FrmMain.h"

#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/DocumentWindow.h"
#include "shell/FrmWait.h"

#include <memory>

namespace halvex {

void FrmMain::mmuOperationRezero()
{
    if (!ConnectFlag)
        return;
    if (DocumentWindow *doc = ActiveForm()) {
        doc->mmuOperationRezero();
        return;
    }
    SampleTimerStop();
    mmuRezeroEnergy();
    SampleTimerStart();
}

void FrmMain::mmuRezeroEnergy()
{
    int32_t energy = 0, gain = 0;
    if (!m_commands->CmdRezero(energy, gain))
        return;
    FrmMainAmp = gain;
    if (gain >= 0 && gain < InstrumentState::kDarkTableSize)
        FrmMainBaseEnergy = m_instrument.DarkEnergyTable[size_t(gain)];
    m_port->SciDelay(40);
    int32_t count = 30;
    FrmMainFullEnergy = m_commands->CmdGetEnergy(count); // the reference from 30 readings
    mmuSetEnergy(FrmMainFullEnergy);
    showBlankReadouts();
}

void FrmMain::TungstenLampCommand()
{
    toggleLamp(false);
}

void FrmMain::DeuteriumLampCommand()
{
    toggleLamp(true);
}

// Reads the lamp's state and switches it the other way. The command's icon shows the new state
// only when the switch succeeded.
void FrmMain::toggleLamp(bool deuterium)
{
    if (!ConnectFlag) {
        m_commonDialog->information(this, windowTitle(), ResString(1090));
        return;
    }
    std::unique_ptr<FrmWait> wait;
    if (deuterium) {
        wait = std::make_unique<FrmWait>(*this, m_uiFont);
        wait->show();
    }
    SampleTimerStop();
    InstrumentCommands &cmd = *m_commands;
    double wavelength = 0.0;
    if (!cmd.CmdGetWL(wavelength)) {
        wait.reset();
        SampleTimerStart();
        return;
    }
    bool on = false;
    if (!(deuterium ? cmd.CmdGetDeuterium(on) : cmd.CmdGetTungsten(on))) {
        wait.reset();
        m_commonDialog->information(this, windowTitle(), ResString(1096));
        SampleTimerStart();
        return;
    }
    const int command = deuterium ? 307 : 306;
    if (!on) {
        if (deuterium ? cmd.CmdDeuteriumOn() : cmd.CmdTungstenOn())
            m_commandBars->setIconNumber(command, command);
    } else {
        if (deuterium ? cmd.CmdDeuteriumOff() : cmd.CmdTungstenOff())
            m_commandBars->setIconNumber(command, deuterium ? 319 : 318);
    }
    SampleTimerStart();
}

} // namespace halvex
