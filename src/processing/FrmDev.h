#pragma once

#include "processing/ProcessedSpectrumWindow.h"
#include "processing/SpectrumDisplayDialog.h"

namespace halvex {

class WindowFactories;

// The derivative window's display options dialog: the smoothing dialog's controls, with its
// own title and seven captions from the derivative's entries of the string table.
class FrmDevConfig final : public SpectrumDisplayDialog {
    Q_OBJECT
public:
    FrmDevConfig(DocumentHost &main, SpectrumDisplaySettings &devDisplaySettings, const QString &sourceFileName);
};

// The derivative window: a handed-over spectrum and its first derivative by wavelength, with
// the settings of section "Spectrum Dev". A hand-off shows the sender's scale at once, and
// every redraw draws the peak and valley marks again.
class FrmDev final : public ProcessedSpectrumWindow {
    Q_OBJECT
public:
    explicit FrmDev(DocumentHost &main, QWidget *parent = nullptr);
};

// Registers command 410: the derivative window that a hand-off fills.
void RegisterDerivative(WindowFactories &factories);

} // namespace halvex
