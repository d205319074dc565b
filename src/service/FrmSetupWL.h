#pragma once

#include "service/WavelengthSetDialog.h"

namespace halvex {

// Reads the instrument's wavelength, moves it to an entered wavelength and blanks there through
// the main window. The live sampling is stopped while the dialog is open.
class FrmSetupWL final : public WavelengthSetDialog {
    Q_OBJECT
public:
    explicit FrmSetupWL(DocumentHost &main);

public Q_SLOTS:
    void ZeroCmd_Click();

private:
    bool readWavelength(double &wavelength) override;
    bool inRange(double entered) const override;
    bool sendWavelength(double entered) override;
    void valueNotReadBack() override;

    QPushButton *m_zero;
};

} // namespace halvex
