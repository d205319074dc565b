#include "service/InstrumentActionDialog.h"

#include "documents/common/DocumentHost.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QPushButton>

namespace halvex {

namespace {

constexpr int kNotConnectedText = 1120;

} // namespace

QPushButton *InstrumentActionDialog::placeButtons(int actionCaption, const char *actionName, TwipsRect actionPlace,
                                                  int closeCaption, TwipsRect closePlace)
{
    m_action = new QPushButton(ResString(actionCaption), this);
    PlaceControl(m_action, actionName, actionPlace);
    m_close = new QPushButton(ResString(closeCaption), this);
    PlaceControl(m_close, "CmdClose", closePlace);
    setDefaultButton(m_action);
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
