#pragma once

#include "processing/ProcessedSpectrumWindow.h"
#include "processing/SpectrumDisplayDialog.h"

namespace halvex {

class WindowFactories;

// The smoothing window's display options dialog.
class FrmSmoothConfig final : public SpectrumDisplayDialog {
    Q_OBJECT
public:
    FrmSmoothConfig(DocumentHost &main, SpectrumDisplaySettings &smoothDisplaySettings, const QString &sourceFileName);
};

// The smoothing window: a handed-over spectrum and its five-point smoothed result, with the
// settings of section "Spectrum Smooth".
class FrmSmooth final : public ProcessedSpectrumWindow {
    Q_OBJECT
public:
    explicit FrmSmooth(DocumentHost &main, QWidget *parent = nullptr);
};

// Registers the windows of the processing commands: 405 makes the smoothing window that a
// hand-off fills.
void RegisterProcessing(WindowFactories &factories);

} // namespace halvex
