#pragma once

#include "documents/common/SamplingPause.h"
#include "service/ServiceDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace halvex {

// Reads the instrument's wavelength, moves it to an entered wavelength and blanks there through
// the main window. The live sampling is stopped while the dialog is open.
class FrmSetupWL final : public ServiceDialog {
    Q_OBJECT
public:
    explicit FrmSetupWL(DocumentHost &main);

    void Form_Load() override;
    void done(int result) override; // every way of closing restarts the sampling

public Q_SLOTS:
    void OKCmd_Click();
    void ZeroCmd_Click();
    void CloseCmd_Click();

private:
    std::optional<SamplingPause> m_pause; // from the load until the dialog closes
    void setBusy(bool busy);

    QLineEdit *m_wlText;
    QPushButton *m_ok;
    QPushButton *m_zero;
    QPushButton *m_close;
};

} // namespace halvex
