#pragma once

#include "documents/common/ShellDialog.h"
#include "processing/CaculateSettings.h"

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace halvex {

class DocumentHost;
class SpectrumOptionFrames;

// What the arithmetic settings dialog takes from its window: the operation, for the dialog's
// icon, and the record through which both exchange the settings.
class CaculateConfigTarget {
public:
    virtual ~CaculateConfigTarget() = default;
    [[nodiscard]] virtual int32_t CACULATE_Mode() const = 0;
    [[nodiscard]] virtual CaculateSettings &CaculateSettingsCopy() = 0;
};

// The arithmetic window's settings dialog: two operand files, display mode, scales, wavelength
// range, colours and flags. It edits a working copy of the exchange record; OK writes the copy
// back whole, Cancel leaves the record. It orders nothing and writes no settings: the window
// does both after the dialog closed. Controls carry their names.
class FrmCaculateConfig final : public ShellDialog {
    Q_OBJECT
public:
    // window is the active arithmetic window, or null: the dialog then closes as soon as shown.
    FrmCaculateConfig(DocumentHost &main, CaculateConfigTarget *window);
    ~FrmCaculateConfig() override;

    int exec() override;
    void OKCmd_Click();

private:
    void BuildControls();
    void Form_Load();
    void CmdOpen_Click(int index);
    void PictureColor_Click(int swatch);
    [[nodiscard]] int32_t &swatchField(int swatch);

    DocumentHost &m_main;
    CaculateConfigTarget *m_window;
    CaculateSettings m_w;
    std::unique_ptr<SpectrumOptionFrames> m_frames;
    std::array<QLineEdit *, 2> m_fileNames{};
    std::array<QPushButton *, 7> m_swatches{}; // result, scale, curve 0, curve 1, mark, peak, valley
    std::array<QCheckBox *, 6> m_checks{};
};

} // namespace halvex
