#include "service/FrmSetupWL.h"

#include "app/InstrumentState.h"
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

constexpr int kLabelWidth = 1200; // twips
constexpr int kWidth = WavelengthEntryWidthTwips(kLabelWidth);
constexpr int kButtonPitch = kWavelengthEntryButtonWidthTwips + (kWidth - 240 - 3 * kWavelengthEntryButtonWidthTwips) / 2;

} // namespace

FrmSetupWL::FrmSetupWL(DocumentHost &main)
    : ServiceDialog(main, 1133, kWidth, kWavelengthEntryDialogHeightTwips)
{
    const WavelengthEntry entry =
        BuildWavelengthEntry(this, "FrameWavelength", ResString(1134), ResString(1134), kLabelWidth);
    m_wlText = entry.text;
    m_ok = new QPushButton(ResString(1136), this);
    PlaceControl(m_ok, "OKCmd", WavelengthEntryButton(120));
    m_zero = new QPushButton(ResString(1135), this);
    PlaceControl(m_zero, "ZeroCmd", WavelengthEntryButton(120 + kButtonPitch));
    m_close = new QPushButton(ResString(1137), this);
    PlaceControl(m_close, "CloseCmd", WavelengthEntryButton(120 + 2 * kButtonPitch));
    setDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &FrmSetupWL::OKCmd_Click);
    connect(m_zero, &QPushButton::clicked, this, &FrmSetupWL::ZeroCmd_Click);
    connect(m_close, &QPushButton::clicked, this, &FrmSetupWL::CloseCmd_Click);
}

void FrmSetupWL::Form_Load()
{
    Busy busy(*this);
    if (!m_pause)
        m_pause.emplace(frmMain());
    double wavelength = 0.0;
    if (readAtLoad([&] { return commands().CmdGetWL(wavelength); }))
        m_wlText->setText(FormatPattern(wavelength, kWavelengthPattern));
}

// The range check takes the value as entered; only an accepted value is rounded to 0.1 nm.
void FrmSetupWL::OKCmd_Click()
{
    const std::optional<double> entered = ParseDialogNumber(m_wlText->text());
    if (!entered) {
        information(1138);
        return;
    }
    Busy busy(*this);
    setBusy(true);
    double wavelength = 0.0;
    const InstrumentState &state = frmMain().instrumentState();
    if (*entered >= state.InstrumentMinWL && *entered <= state.InstrumentMaxWL) {
        wavelength = RoundToPattern(*entered, kWavelengthPattern);
        if (commands().CmdSetWL(wavelength)) {
            frmMain().instrumentState().FrmMainWaveLength = wavelength;
            frmMain().ToolsBarWaveLength(wavelength);
        }
    } else {
        information(1139);
    }
    if (!commands().CmdGetWL(wavelength))
        (void)commands().CmdGetWL(wavelength);
    m_wlText->setText(FormatPattern(wavelength, kWavelengthPattern));
    setBusy(false);
}

void FrmSetupWL::ZeroCmd_Click()
{
    Busy busy(*this);
    setControlsEnabled({m_ok, m_close, m_zero}, false);
    setCursor(Qt::WaitCursor);
    (void)frmMain().mmuRezeroEnergy(); // a failed blank is reported by the main window
    unsetCursor();
    setControlsEnabled({m_ok, m_close, m_zero}, true);
}

void FrmSetupWL::CloseCmd_Click()
{
    reject(); // closing restarts the sampling
}

void FrmSetupWL::done(int result)
{
    m_pause.reset();
    ServiceDialog::done(result);
}

void FrmSetupWL::setBusy(bool busy)
{
    if (busy) {
        setEnabled(false);
        setControlsEnabled({m_ok, m_close, m_zero, m_wlText}, false);
    } else {
        setControlsEnabled({m_wlText, m_ok, m_close, m_zero}, true);
        setEnabled(true);
    }
}

} // namespace halvex
