/*
 * Gives WavelengthSetDialog the lamp-switch specifics: reading the switch wavelength, checking an
 * entry against 300.0–400.0 nm, and sending a new value rounded to one decimal.
 */
#include "service/FrmLampSwitch.h"

#include "app/NumberText.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/WavelengthEntry.h"
#include "instrument/InstrumentCommands.h"

#include <QLineEdit>

namespace halvex {

namespace {

constexpr int kLabelWidth = 2400; // twips
constexpr int kWidth = WavelengthEntryWidthTwips(kLabelWidth);

} // namespace

FrmLampSwitch::FrmLampSwitch(DocumentHost &main)
    : WavelengthSetDialog(main, 308, {"FrameLampSwitchWavelength", 308, 333, kLabelWidth, 1129, 1130})
{
    // The two buttons are centred: OK ends 120 twips left of the middle, and Close starts 120
    // twips right of it.
    QPushButton *ok = addButton(1127, "OKCmd", kWidth / 2 - 120 - kWavelengthEntryButtonWidthTwips);
    setButtons(ok, addButton(1128, "CloseCmd", kWidth / 2 + 120));
}

bool FrmLampSwitch::readWavelength(double &wavelength)
{
    return commands().CmdGetLampWL(wavelength);
}

bool FrmLampSwitch::inRange(double entered) const
{
    // Both ends are inclusive, so 300.0 and 400.0 are accepted.
    return entered >= kMinSwitchWL && entered <= kMaxSwitchWL;
}

// An accepted value is shown and sent with one decimal.
bool FrmLampSwitch::sendWavelength(double entered)
{
    const QString rounded = FormatPattern(entered, kWavelengthPattern);
    m_wlText->setText(rounded);
    // An entry of 356.74 shows as "356.7" and 356.7 is sent; if the text cannot be parsed, the raw
    // entry is sent instead.
    double wavelength = ParseReal(rounded).value_or(entered);
    return commands().CmdSetLampWL(wavelength);
}

} // namespace halvex
