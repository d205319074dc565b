// The main window's blank and the lamp switches.
#include "shell/FrmMain.h"

#include "documents/common/DocumentWindow.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/FrmWait.h"

#include <memory>
#include <optional>

namespace halvex {

void FrmMain::mmuOperationRezero(DocumentWindow *doc)
{
    if (!ConnectFlag) {
        m_commonDialog->information(this, windowTitle(), ResString(1090)); // "No instrument connected."
        return;
    }
    if (doc) {
        doc->mmuOperationRezero();
        return;
    }
    SamplingPause pause(*this);
    (void)mmuRezeroEnergy();
}

// The blank at the current wavelength, its reference from 30 fresh readings 40 ms after
// "rezero". A failed blank keeps the previous one.
bool FrmMain::mmuRezeroEnergy()
{
    const std::optional<Blank> blank = m_commands->ReadBlank(m_instrument.FrmMainBlank, 40);
    if (!blank) {
        reportExchangeFailure(this, 1096);
        return false;
    }
    ToolsBarFullEnergyData(*blank);
    showBlankReadouts();
    return true;
}

void FrmMain::blanksServeNoMore()
{
    m_instrument.FrmMainBlank.servesNoMore();
    for (DocumentWindow *doc : documents())
        doc->blanksServeNoMore();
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
// when the switch succeeded; a switch that failed is said as every failed exchange is, and the
// icon then shows the state the lamp reports afterwards (a late switch may still have been made).
// Both lamps show the wait box while they switch: the window takes no input meanwhile, so a
// click given then is lost, never carried out after the switch.
void FrmMain::toggleLamp(bool deuterium)
{
    if (!ConnectFlag) {
        m_commonDialog->information(this, windowTitle(), ResString(1090));
        return;
    }
    auto wait = std::make_unique<FrmWait>(*this, m_uiFont);
    wait->show();
    SamplingPause pause(*this);
    InstrumentCommands &cmd = *m_commands;
    double wavelength = 0.0;
    if (!cmd.CmdGetWL(wavelength)) {
        wait.reset();
        reportExchangeFailure(this, 1096);
        return;
    }
    const auto readLamp = [&](bool &on) { return deuterium ? cmd.CmdGetDeuterium(on) : cmd.CmdGetTungsten(on); };
    const int command = deuterium ? 307 : 306;
    const int offIcon = deuterium ? 319 : 318;
    const auto showLamp = [&](bool on) { m_commandBars->setIconNumber(command, on ? command : offIcon); };
    bool on = false;
    if (!readLamp(on)) {
        wait.reset();
        reportExchangeFailure(this, 1096);
        return;
    }
    const bool switched = on ? (deuterium ? cmd.CmdDeuteriumOff() : cmd.CmdTungstenOff())
                             : (deuterium ? cmd.CmdDeuteriumOn() : cmd.CmdTungstenOn());
    if (switched) {
        showLamp(!on);
        return;
    }
    if (readLamp(on))
        showLamp(on);
    wait.reset();
    reportExchangeFailure(this, 1096);
}

} // namespace halvex
