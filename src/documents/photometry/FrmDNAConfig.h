#pragma once

#include "documents/common/ShellDialog.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace halvex {

class FrmDNA;
class DocumentHost;
class RetainedPicture;

// The settings dialog of a DNA/protein document: the analysis mode (two presets or custom),
// WL. 1, WL. 2 and the reference wavelength, and the factors F1 to F4, under a picture of the
// two formulas. OK hands them to the document and stores them in "DNA/Protein Test". One
// dialog serves its document for the document's life and remembers the mode last chosen.
class FrmDNAConfig final : public ShellDialog {
    Q_OBJECT
public:
    FrmDNAConfig(DocumentHost &main, FrmDNA &doc);

    // Runs the opening steps and shows the dialog modally; returns when it has closed.
    void showModal();
    // The opening steps: controls afresh, the formula picture, the document's mode and values.
    void Form_Load();

    void Item1Option_Click();
    void Item2Option_Click();
    void CustomOption_Click();
    void WavelengthText_LostFocus(QLineEdit *box);
    void OKCmd_Click();

    [[nodiscard]] int32_t SelectedMode() const { return m_selectedMode; }
    [[nodiscard]] const RetainedPicture &formulaPicture() const { return *m_picFormular; }

private:
    void BuildControls();
    void BuildWavelengthFrame();
    void BuildParameterFrame();
    void DrawFormula();
    void ApplyPreset(int32_t mode, const std::array<double, 3> &wavelengths, const std::array<double, 4> &factors);
    [[nodiscard]] std::array<QLineEdit *, 7> boxes() const;

    DocumentHost &m_main;
    FrmDNA &m_doc;
    int32_t m_selectedMode = 0; // 0 until a mode is chosen in this dialog
    RetainedPicture *m_picFormular = nullptr;
    QButtonGroup *m_modes = nullptr;
    QRadioButton *m_item1 = nullptr, *m_item2 = nullptr, *m_custom = nullptr;
    std::array<QLineEdit *, 3> m_wlTexts{};     // WL. 1, WL. 2, Ref. WL.
    std::array<QLineEdit *, 4> m_factorTexts{}; // F1 to F4
};

} // namespace halvex
