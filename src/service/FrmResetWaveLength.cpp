#include "service/FrmResetWaveLength.h"

#include "app/InstrumentState.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace halvex {

namespace {

constexpr int kResetFailedText = 1125;
constexpr int kCommunicationErrorText = 1096;

} // namespace

FrmResetWaveLength::FrmResetWaveLength(DocumentHost &main)
    : InstrumentActionDialog(main, 311, 5520, 2160)
    , m_beep([] { QApplication::beep(); })
{
    auto *picture = new QLabel(this);
    PlaceControl(picture, "Picture1", {240, 300, 480, 480});
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(picture->size()));
    auto *info = new QLabel(ResString(1124), this);
    PlaceControl(info, "LabelInfor", {960, 240, 4320, 900});
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPushButton *start = placeButtons(712, "CmdStart", {1320, 1500, 1335, 405}, 713, {2865, 1500, 1335, 405});
    onInstrumentClick(start, [this] { CmdStart_Click(); });
}

void FrmResetWaveLength::Form_Load()
{
    tellWhenNotConnected();
}

void FrmResetWaveLength::CmdStart_Click()
{
    runOnInstrument([this](SamplingPause &pause) {
        DocumentHost &main = frmMain();
        // The reset moves the wavelength drive: no view claims a wavelength until one is read back.
        const QString cleared = QStringLiteral("------");
        ForgetKnownWavelength(main, cleared);
        main.ToolsBarClearAbsData(cleared);
        main.ToolsBarClearTransData(cleared);
        bool adjusted = false;
        bool refreshed = false;
        {
            Greyed greyed(*this);
            adjusted = commands().CmdAdjustWL();
            if (adjusted)
                refreshed = refreshAfterReset();
        }
        if (!refreshed) {
            // The reset may have moved the wavelength scale: no blank of before serves any
            // wavelength, in the main window or in a document, until a fresh one is taken.
            main.blanksServeNoMore();
            pause.keepStopped();
        }
        // A reset is whole only with its blank, which holds a wavelength read back: one that
        // lacks it says the failure alone and stays open to be tried again.
        if (!adjusted) {
            frmMain().reportExchangeFailure(this, kResetFailedText);
        } else if (refreshed) {
            information(1126);
            accept();
        } else {
            frmMain().reportExchangeFailure(this, kCommunicationErrorText);
        }
        m_beep();
    });
}

// After a reset: the wavelength read back (shown by the main window), then the blank, which
// reads the dark table first and the wavelength once more where it is still not known. Only a
// fresh blank fills the absorbance and %T readouts and lets the live readouts resume; until then
// they keep the hyphens of the reset.
bool FrmResetWaveLength::refreshAfterReset()
{
    DocumentHost &main = frmMain();
    InstrumentCommands &cmd = commands();
    double wavelength = 0.0;
    (void)cmd.CmdGetWL(wavelength);
    const std::optional<Blank> blank = cmd.RezeroBlank(main.instrumentState().FrmMainBlank);
    if (!blank)
        return false;
    main.ToolsBarFullEnergyData(*blank);
    main.ToolsBarAbsData(CalcAbs(blank->referenceEnergy, blank->referenceEnergy, blank->darkEnergy));
    main.ToolsBarTransData(CalcTrans(blank->referenceEnergy, blank->referenceEnergy, blank->darkEnergy));
    return true;
}

} // namespace halvex
