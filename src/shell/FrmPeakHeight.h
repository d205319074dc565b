#pragma once

#include "documents/common/ShellDialog.h"

class QLineEdit;

namespace halvex {

class FrmMain;

// The least peak height that the peak search accepts, and its display form "0.000##" (three
// to five decimals, the system's decimal separator).
inline constexpr double kMinPeakHeight = 0.0001;
inline constexpr double kMaxPeakHeight = 3.0;
[[nodiscard]] QString FormatPeakHeight(double value);

// Edits PeakHeight of the main window's active document window. OK stores a value within
// [0.0001, 3] and closes; a value outside keeps the dialog open; a text that is not a number
// closes it without change, like Cancel.
class FrmPeakHeight final : public ShellDialog {
    Q_OBJECT
public:
    explicit FrmPeakHeight(FrmMain &main);

    [[nodiscard]] QLineEdit *peakText() const { return m_peakText; }

    void OKCmd_Click();

private:
    FrmMain &m_main;
    QLineEdit *m_peakText;
};

// Shows the dialog modally over the main window for its active document window (the window
// whose mmuSetPeakHeight calls this); returns when it has closed. Without an active document
// window nothing is shown.
void ShowPeakHeightDialog(FrmMain &main);

} // namespace halvex
