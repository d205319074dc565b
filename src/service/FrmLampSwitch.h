#pragma once

#include "documents/common/SamplingPause.h"
#include "service/ServiceDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace halvex {

// Reads the wavelength at which the instrument changes lamps and sets a new one within
// 300.0 to 400.0 nm. The live sampling is stopped while the dialog is open.
class FrmLampSwitch final : public ServiceDialog {
    Q_OBJECT
public:
    static constexpr double kMinSwitchWL = 300.0; // nm
    static constexpr double kMaxSwitchWL = 400.0; // nm

    explicit FrmLampSwitch(DocumentHost &main);

    void Form_Load() override;
    // Every way of closing restarts the sampling, the window's close box included.
    void done(int result) override;

public Q_SLOTS:
    void OKCmd_Click();
    void CloseCmd_Click();

private:
    std::optional<SamplingPause> m_pause; // from the load until the dialog closes
    void setBusy(bool busy);

    QLineEdit *m_wlText;
    QPushButton *m_ok;
    QPushButton *m_close;
};

} // namespace halvex
