#include "service/InstrumentActionDialog.h"

#include "documents/common/DocumentHost.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"

#include <QPushButton>

#include <optional>

namespace halvex {

namespace {

constexpr int kCommunicationErrorText = 1096;

} // namespace

QPushButton *InstrumentActionDialog::placeButtons(int actionCaption, const char *actionName, TwipsRect actionPlace,
                                                  int closeCaption, TwipsRect closePlace)
{
    const CommandButtons buttons =
        placeCommandButtons(actionCaption, actionName, actionPlace, closeCaption, "CmdClose", closePlace);
    connect(buttons.close, &QPushButton::clicked, this, &InstrumentActionDialog::CmdClose_Click);
    return buttons.action;
}

void InstrumentActionDialog::runOnInstrument(const std::function<void(SamplingPause &)> &action)
{
    if (tellWhenNotConnected())
        return;
    DocumentHost &main = frmMain();
    Busy busy(*this);
    // Greyed up to the action's own greying, so that no click (Close among them) reaches the
    // dialog while the live readings pause and the wavelength is read.
    std::optional<Greyed> greyed(std::in_place, *this);
    SamplingPause pause(main);
    double wavelength = 0.0;
    const bool read = commands().CmdGetWL(wavelength);
    greyed.reset();
    if (!read) {
        main.reportExchangeFailure(this, kCommunicationErrorText);
        return;
    }
    action(pause);
}

void InstrumentActionDialog::CmdClose_Click()
{
    reject();
}

} // namespace halvex
