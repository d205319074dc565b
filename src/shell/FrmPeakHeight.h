#pragma once

#include "documents/common/ShellDialog.h"

class QLineEdit;

namespace halvex {

class DocumentWindow;
class FrmMain;

// A peak height's display form "0.000##" (three to five decimals, the system's decimal
// separator); a value ShownWithExponent as every pattern shows it.
[[nodiscard]] QString FormatPeakHeight(double value);

// Edits PeakHeight of one document window (the one its command was asked for, which need no
// longer be the active one when the command waited for the instrument). OK stores a value within
// [0.0001, 3] and closes; a value outside keeps the dialog open; a text that is not a number
// closes it without change, like Cancel.
class FrmPeakHeight final : public ShellDialog {
    Q_OBJECT
public:
    FrmPeakHeight(FrmMain &main, DocumentWindow &document);

    [[nodiscard]] QLineEdit *peakText() const { return m_peakText; }

    void OKCmd_Click();

private:
    DocumentWindow &m_document;
    QLineEdit *m_peakText;
};

// Shows the dialog modally over the main window for a document window (the window whose
// mmuSetPeakHeight calls this); returns when it has closed.
void ShowPeakHeightDialog(FrmMain &main, DocumentWindow &document);

} // namespace halvex
