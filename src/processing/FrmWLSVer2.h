#pragma once

#include "processing/ProcessedSpectrumWindow.h"

namespace halvex {

class WindowFactories;
struct ViewerReport;

// The processed-spectrum viewer: the one spectrum of a processed-spectrum file, shown as a
// curve with its point list, peaks and valleys, zoom, exports, a save under a new name and
// the hand-off to a new smoothing or derivative window. Colours, flags and peak height come
// from section "Spectrum Dev"; display mode and scale from the file. It computes nothing and
// has no display options dialog.
class FrmWLSVer2 final : public ProcessedSpectrumWindow {
    Q_OBJECT
public:
    explicit FrmWLSVer2(DocumentHost &main, QWidget *parent = nullptr);

    // The path of the file shown; "" when none.
    [[nodiscard]] QString OpenFileName() const override { return SourceFileName(); }
    // Reads the file and shows it. A file that cannot be read whole (a refused header or count,
    // fewer records than its count) is reported, changes nothing and gives false.
    bool mmuOpenFile(const OpenedFile &file) override;
    void DisplayRecordTable() override;
    void mmuFileOutputTXT() override;
    void mmuFileOutputXLS() override;

private:
    [[nodiscard]] bool readFile(const OpenedFile &source);
    [[nodiscard]] ViewerReport report(QChar point);
};

// Registers the viewer as the window that processed-spectrum files open in.
void RegisterViewer(WindowFactories &factories);

} // namespace halvex
