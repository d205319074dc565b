#pragma once

#include "documents/common/ShellDialog.h"

class QLineEdit;

namespace halvex {

class FrmBasic;
class DocumentHost;

// The photometry settings dialog: the measuring wavelength of its document, kept within the
// instrument's range, and stored as the default of new photometry documents on OK.
class FrmBasicConfig final : public ShellDialog {
    Q_OBJECT
public:
    // doc is the document to set, or null when there is none (OK then only closes).
    FrmBasicConfig(DocumentHost &main, FrmBasic *doc);

    void WavelengthText_LostFocus();
    void OKCmd_Click();

private:
    DocumentHost &m_main;
    FrmBasic *m_doc;
    QLineEdit *m_wavelengthText = nullptr;
};

} // namespace halvex
