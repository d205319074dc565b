#pragma once

#include "documents/common/ShellDialog.h"
#include "processing/CompareSettings.h"

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace halvex {

class DocumentHost;
class SpectrumOptionFrames;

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
// scales, wavelength range, scale colour, grid and data-table flags. It edits a working copy of
// the exchange record; OK writes the copy back whole and sets the window's data-table flag,
// Cancel changes neither. It orders nothing and writes no settings. Controls carry their names.
class FrmWLSCompareConfig final : public ShellDialog {
    Q_OBJECT
public:
    // window is the active compare window, or null: the dialog then closes as soon as shown.
    FrmWLSCompareConfig(DocumentHost &main, CompareConfigTarget *window);
    ~FrmWLSCompareConfig() override;

    int exec() override;
    void OKCmd_Click();

private:
    void BuildControls();
    void Form_Load();
    void CmdOpen_Click(int index);
    void PictureColor_Click(int index); // 0..9 the rows, kCompareSlots the scale colour

    DocumentHost &m_main;
    CompareConfigTarget *m_window;
    CompareSettings m_w;
    bool m_dataTable = true;
    std::unique_ptr<SpectrumOptionFrames> m_frames;
    std::array<QLineEdit *, kCompareSlots> m_fileNames{};
    std::array<QPushButton *, kCompareSlots + 1> m_swatches{};
    QCheckBox *m_grid = nullptr;
    QCheckBox *m_table = nullptr;
};

} // namespace halvex
