#include "service/FrmLampSwitch.h"

#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/WavelengthEntry.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QLineEdit>
#include <QPushButton>

namespace halvex {

namespace {

constexpr int kLabelWidth = 2400; // twips
constexpr int kWidth = WavelengthEntryWidthTwips(kLabelWidth);

} // namespace

FrmLampSwitch::FrmLampSwitch(DocumentHost &main)
    : ServiceDialog(main, 308, kWidth, kWavelengthEntryDialogHeightTwips)
{
    const WavelengthEntry entry =
        BuildWavelengthEntry(this, "FrameLampSwitchWavelength", ResString(308), ResString(333), kLabelWidth);
    m_wlText = entry.text;
    m_ok = new QPushButton(ResString(1127), this);
    PlaceControl(m_ok, "OKCmd", WavelengthEntryButton(kWidth / 2 - 120 - kWavelengthEntryButtonWidthTwips));
    m_close = new QPushButton(ResString(1128), this);
    PlaceControl(m_close, "CloseCmd", WavelengthEntryButton(kWidth / 2 + 120));
    setDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &FrmLampSwitch::OKCmd_Click);
    connect(m_close, &QPushButton::clicked, this, &FrmLampSwitch::CloseCmd_Click);
}

void FrmLampSwitch::Form_Load()
{
    Busy busy(*this);
    if (!m_pause)
        m_pause.emplace(frmMain());
    double wavelength = 0.0;
    if (readAtLoad([&] { return commands().CmdGetLampWL(wavelength); }))
        m_wlText->setText(FormatPattern(wavelength, kWavelengthPattern));
}

// The range check takes the value as entered; an accepted value is shown and sent with one
// decimal. The box ends with the value read back (0.0 when no reading succeeds).
void FrmLampSwitch::OKCmd_Click()
{
    const std::optional<double> entered = ParseDialogNumber(m_wlText->text());
    if (!entered) {
        information(1129);
        return;
    }
    Busy busy(*this);
    setBusy(true);
    double wavelength = 0.0;
    if (*entered >= kMinSwitchWL && *entered <= kMaxSwitchWL) {
        const QString rounded = FormatPattern(*entered, kWavelengthPattern);
        m_wlText->setText(rounded);
        wavelength = ParseReal(rounded).value_or(*entered);
        (void)commands().CmdSetLampWL(wavelength);
    } else {
        information(1130);
    }
    if (!commands().CmdGetLampWL(wavelength))
        (void)commands().CmdGetLampWL(wavelength);
    m_wlText->setText(FormatPattern(wavelength, kWavelengthPattern));
    setBusy(false);
}

void FrmLampSwitch::CloseCmd_Click()
{
    reject();
}

void FrmLampSwitch::done(int result)
{
    m_pause.reset();
    ServiceDialog::done(result);
}

void FrmLampSwitch::setBusy(bool busy)
{
    if (busy) {
        setEnabled(false);
        setControlsEnabled({m_ok, m_close, m_wlText}, false);
    } else {
        setControlsEnabled({m_wlText, m_ok, m_close}, true);
        setEnabled(true);
    }
}

} // namespace halvex
