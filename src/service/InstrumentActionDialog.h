#pragma once

#include "service/ServiceDialog.h"

#include <functional>

class QPushButton;

namespace halvex {

class SamplingPause;

// What the dark-energy and wavelength-reset dialogs share: one action on the instrument and a
// Close button. The action runs only on a connected instrument that answers a wavelength
// reading, with the live sampling stopped while it runs.
class InstrumentActionDialog : public ServiceDialog {
    Q_OBJECT
public:
    void CmdClose_Click();

protected:
    using ServiceDialog::ServiceDialog;

    // The action's button, the default one, and "CmdClose" at their places; returns the
    // action's button.
    QPushButton *placeButtons(int actionCaption, const char *actionName, TwipsRect actionPlace, int closeCaption,
                              TwipsRect closePlace);
    // Runs `action` as one busy step with the sampling paused, when the instrument is connected
    // (else says so) and answers a wavelength reading (else says the communication error);
    // `action` may leave the sampling stopped.
    void runOnInstrument(const std::function<void(SamplingPause &)> &action);
};

} // namespace halvex
