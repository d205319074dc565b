#pragma once

#include "processing/SpectrumDisplaySettings.h"
#include "shell/ShellDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace halvex {

class FrmMain;

// The display options dialog of the processed-spectrum windows: display mode and the scale of
// each mode, wavelength range, six colours and six switches, and the source's name. It edits a
// working copy of the exchange record and writes it back on OK only; it touches neither the
// settings file nor the window. Controls carry their names as object names.
class SpectrumDisplayDialog : public ShellDialog {
    Q_OBJECT
public:
    SpectrumDisplayDialog(FrmMain &main, SpectrumDisplaySettings &exchange, const QString &sourceFileName, int titleString);

    void OKCmd_Click();
    [[nodiscard]] const SpectrumDisplaySettings &DialogSettings() const { return m_w; }

private:
    void BuildRightColumns(QVBoxLayout &middle, QVBoxLayout &right);
    void Form_Load(const QString &sourceFileName);
    void OptionMode_Click(int mode);
    void ScaleText_LostFocus(bool bottom);
    void WLRangeText_LostFocus(bool start);
    void PictureColor_Click(int swatch);
    void FillSwatch(int swatch);
    [[nodiscard]] int32_t &colour(int swatch);
    [[nodiscard]] bool &flag(int check);

    FrmMain &m_main;
    SpectrumDisplaySettings &m_exchange;
    SpectrumDisplaySettings m_w;

    QLineEdit *m_scaleTop = nullptr, *m_scaleBottom = nullptr;
    QLabel *m_topUnit = nullptr, *m_bottomUnit = nullptr;
    std::array<QRadioButton *, 2> m_modes{};
    QLineEdit *m_startWL = nullptr, *m_endWL = nullptr;
    std::array<QCheckBox *, 6> m_checks{};
    std::array<QPushButton *, 6> m_swatches{};
    QLineEdit *m_fileName = nullptr;
};

} // namespace halvex
