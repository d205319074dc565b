#pragma once

#include "documents/common/ShellDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace halvex {

class DocumentHost;
class FrmQua;

// The method dialog of a quantitation document: calibration by standards or coefficients,
// fitting method, unit, number of wavelengths, wavelengths and their factors. It reads the
// method from its document when it loads; OK writes it back and into section "Quantitative
// Measurement", or, when the document already has samples, offers a new document instead.
// Controls carry their names as object names.
class FrmQuaConfig final : public ShellDialog {
    Q_OBJECT
public:
    FrmQuaConfig(DocumentHost &main, FrmQua &doc);

    void OKCmd_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void Form_Load();
    void ShowParameterFields();
    void CalibrationChosen();
    void WaveLengthNoCombo_Click();
    void WavelengthText_LostFocus(int index);
    void ParaText_LostFocus(int index);
    void ApplyToDocument();
    void WriteSection();

    DocumentHost &m_main;
    FrmQua &m_doc;

    QComboBox *m_formular = nullptr, *m_concUnit = nullptr, *m_sampleNo = nullptr, *m_waveLengthNo = nullptr;
    QRadioButton *m_sampleOption = nullptr, *m_parameterOption = nullptr;
    QLabel *m_labelSampleNo = nullptr;
    std::array<QLabel *, 4> m_labelPara{};
    std::array<QLineEdit *, 4> m_paraText{};
    std::array<QLabel *, 3> m_labelWavelength{}, m_labelNm{};
    std::array<QLineEdit *, 3> m_wavelengthText{}, m_textPara{};
};

} // namespace halvex
