#pragma once

#include "processing/CaculateSettings.h"
#include "processing/DisplaySwitchFrames.h"
#include "processing/ScanFilesDialog.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace halvex {

class DocumentHost;

// What the arithmetic settings dialog takes from its window: the operation, for the dialog's
// icon, and the record through which both exchange the settings.
class CaculateConfigTarget {
public:
    virtual ~CaculateConfigTarget() = default;
    [[nodiscard]] virtual int32_t CACULATE_Mode() const = 0;
    [[nodiscard]] virtual CaculateSettings &CaculateSettingsCopy() = 0;
};

// The arithmetic window's settings dialog: two operand files, display mode, scales, wavelength
// range, colours and flags. It orders nothing and writes no settings: the window does both
// after the dialog closed.
class FrmCaculateConfig final : public ScanFilesDialog {
    Q_OBJECT
public:
    // window is the active arithmetic window, or null: the dialog then closes as soon as shown.
    FrmCaculateConfig(DocumentHost &main, CaculateConfigTarget *window);

protected:
    void storeAccepted(const SpectrumScaleFields &fields) override;

private:
    void BuildControls();
    void Form_Load();
    void PictureColor_Click(int swatch);
    [[nodiscard]] std::array<bool *, kDisplaySwitchCount> switchFields();
    [[nodiscard]] int32_t &swatchField(int swatch);

    CaculateConfigTarget *m_window;
    CaculateSettings m_w;
    std::array<QPushButton *, 7> m_swatches{}; // result, scale, curve 0, curve 1, mark, peak, valley
    std::array<QCheckBox *, kDisplaySwitchCount> m_checks{};
};

} // namespace halvex
