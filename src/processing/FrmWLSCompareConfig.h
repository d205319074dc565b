#pragma once

#include "processing/CompareSettings.h"
#include "processing/ScanFilesDialog.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace halvex {

class DocumentHost;

// What the compare settings dialog takes from its window: the record through which both
// exchange the settings, and the window's data-table flag, which the dialog sets on OK.
class CompareConfigTarget {
public:
    virtual ~CompareConfigTarget() = default;
    [[nodiscard]] virtual CompareSettings &CompareSettingsCopy() = 0;
    [[nodiscard]] virtual bool DataTableEnable() const = 0;
    virtual void setDataTableEnable(bool enable) = 0;
};

// The compare window's settings dialog: ten file rows with their curve colours, display mode,
// scales, wavelength range, scale colour, grid and data-table flags. OK also sets the window's
// data-table flag, which Cancel leaves too. It orders nothing and writes no settings.
class FrmWLSCompareConfig final : public ScanFilesDialog {
    Q_OBJECT
public:
    // window is the active compare window, or null: the dialog then closes as soon as shown.
    FrmWLSCompareConfig(DocumentHost &main, CompareConfigTarget *window);

protected:
    void storeAccepted(const SpectrumScaleFields &fields) override;

private:
    void BuildControls();
    void Form_Load();
    void PictureColor_Click(int index); // 0..9 the rows, kCompareSlots the scale colour

    CompareConfigTarget *m_window;
    CompareSettings m_w;
    bool m_dataTable = true;
    std::array<QPushButton *, kCompareSlots + 1> m_swatches{};
    QCheckBox *m_grid = nullptr;
    QCheckBox *m_table = nullptr;
};

} // namespace halvex
