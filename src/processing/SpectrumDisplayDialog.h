#pragma once

#include "documents/common/ShellDialog.h"
#include "processing/DisplaySwitchFrames.h"
#include "processing/SpectrumDisplaySettings.h"

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace halvex {

class DocumentHost;
class SpectrumOptionFrames;

// The display options dialog of the processed-spectrum windows: display mode and the scale of
// each mode, wavelength range, six colours and six switches, and the source's name. It edits a
// working copy of the exchange record and writes it back on OK only; it touches neither the
// settings file nor the window. Controls carry their names as object names.
class SpectrumDisplayDialog : public ShellDialog {
    Q_OBJECT
public:
    SpectrumDisplayDialog(DocumentHost &main, SpectrumDisplaySettings &exchange, const QString &sourceFileName, int titleString);
    ~SpectrumDisplayDialog() override;

    void OKCmd_Click();
    // The working record as edited so far.
    [[nodiscard]] SpectrumDisplaySettings DialogSettings() const;

private:
    void BuildRightColumns(QVBoxLayout &middle, QVBoxLayout &right);
    void Form_Load(const QString &sourceFileName);
    void PictureColor_Click(int swatch);
    void FillSwatch(int swatch);
    [[nodiscard]] int32_t &colour(int swatch);
    [[nodiscard]] std::array<bool *, kDisplaySwitchCount> switchFields();

    DocumentHost &m_main;
    SpectrumDisplaySettings &m_exchange;
    SpectrumDisplaySettings m_w;
    std::unique_ptr<SpectrumOptionFrames> m_frames;

    std::array<QCheckBox *, kDisplaySwitchCount> m_checks{};
    std::array<QPushButton *, 6> m_swatches{};
    QLineEdit *m_fileName = nullptr;
};

} // namespace halvex
