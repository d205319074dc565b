#include "service/FrmSetupWL.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/WavelengthEntry.h"
#include "instrument/InstrumentCommands.h"

#include <QPushButton>

namespace halvex {

namespace {

constexpr int kLabelWidth = 1440; // twips; wide enough for a gap between the three buttons
constexpr int kWidth = WavelengthEntryWidthTwips(kLabelWidth);
constexpr int kButtonPitch = kWavelengthEntryButtonWidthTwips + (kWidth - 240 - 3 * kWavelengthEntryButtonWidthTwips) / 2;

} // namespace

FrmSetupWL::FrmSetupWL(DocumentHost &main)
    : WavelengthSetDialog(main, 1133, {"FrameWavelength", 1134, 1134, kLabelWidth, 1138, 1139})
{
    QPushButton *ok = addButton(1136, "OKCmd", 120);
    m_zero = addButton(1135, "ZeroCmd", 120 + kButtonPitch);
    setButtons(ok, addButton(1137, "CloseCmd", 120 + 2 * kButtonPitch));
    onInstrumentClick(m_zero, [this] { ZeroCmd_Click(); });
}

void FrmSetupWL::ZeroCmd_Click()
{
    {
        Greyed greyed(*this, {m_ok, m_close, m_zero}); // the box stays enabled
        setCursor(Qt::WaitCursor);
        (void)frmMain().mmuRezeroEnergy(); // a failed blank is reported by the main window
        unsetCursor();
    }
    endPauseIfInstrumentLost();
}

bool FrmSetupWL::readWavelength(double &wavelength)
{
    return commands().CmdGetWL(wavelength);
}

bool FrmSetupWL::inRange(double entered) const
{
    const InstrumentState &state = frmMain().instrumentState();
    return entered >= state.InstrumentMinWL && entered <= state.InstrumentMaxWL;
}

// Only an accepted value is rounded to 0.1 nm; the program follows the instrument's move, and
// after a failed one the wavelength it reads back.
bool FrmSetupWL::sendWavelength(double entered)
{
    double wavelength = RoundToPattern(entered, kWavelengthPattern);
    return MoveToWavelength(frmMain(), wavelength);
}

// A move whose wavelength no read-back tells leaves the instrument where nobody knows, as a
// connection that reads none does.
void FrmSetupWL::valueNotReadBack()
{
    ForgetKnownWavelength(frmMain());
}

} // namespace halvex
