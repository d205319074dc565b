#include "service/InstrumentActionDialog.h"

#include "documents/common/DocumentHost.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"

#include <QPushButton>

namespace halvex {

namespace {

constexpr int kNotConnectedText = 1120;

} // namespace

QPushButton *InstrumentActionDialog::placeButtons(int actionCaption, const char *actionName, TwipsRect actionPlace,
                                                  int closeCaption, TwipsRect closePlace)
{
    const CommandButtons buttons =
        placeCommandButtons(actionCaption, actionName, actionPlace, closeCaption, "CmdClose", closePlace);
    m_action = buttons.action;
    m_close = buttons.close;
    connect(m_close, &QPushButton::clicked, this, &InstrumentActionDialog::CmdClose_Click);
    return m_action;
}

void InstrumentActionDialog::tellWhenNotConnected()
{
    if (!frmMain().connected())
        information(kNotConnectedText);
}

void InstrumentActionDialog::runOnInstrument(const std::function<void(SamplingPause &)> &action)
{
    DocumentHost &main = frmMain();
    if (!main.connected()) {
        information(kNotConnectedText);
        return;
    }
    Busy busy(*this);
    SamplingPause pause(main);
    double wavelength = 0.0;
    if (!commands().CmdGetWL(wavelength))
        return;
    action(pause);
}

void InstrumentActionDialog::CmdClose_Click()
{
    reject();
}

void InstrumentActionDialog::setBusy(bool busy)
{
    setControlsEnabled({m_action, m_close, this}, !busy);
}

} // namespace halvex
