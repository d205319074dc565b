#pragma once

#include "service/WavelengthSetDialog.h"

namespace halvex {

// Reads the wavelength at which the instrument changes lamps and sets a new one within
// 300.0 to 400.0 nm. The live sampling is stopped while the dialog is open.
class FrmLampSwitch final : public WavelengthSetDialog {
    Q_OBJECT
public:
    static constexpr double kMinSwitchWL = 300.0; // nm
    static constexpr double kMaxSwitchWL = 400.0; // nm

    explicit FrmLampSwitch(DocumentHost &main);

private:
    bool readWavelength(double &wavelength) override;
    bool inRange(double entered) const override;
    bool sendWavelength(double entered) override;
};

} // namespace halvex
