#include "service/FrmResetWaveLength.h"

#include "app/InstrumentState.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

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
        const QString cleared = QStringLiteral("------");
        main.ToolsBarClearWaveLength(cleared);
        main.ToolsBarClearAbsData(cleared);
        main.ToolsBarClearTransData(cleared);
        bool adjusted = false;
        Refresh refresh;
        {
            Greyed greyed(*this);
            adjusted = commands().CmdAdjustWL();
            if (adjusted)
                refresh = refreshAfterReset();
        }
        if (!refresh.blank)
            pause.keepStopped();
        // A reset is whole only with its wavelength and blank: one that lacks either says the
        // failure alone and stays open to be tried again.
        if (!adjusted) {
            frmMain().reportExchangeFailure(this, kResetFailedText);
        } else if (refresh.wavelength && refresh.blank) {
            information(1126);
            accept();
        } else {
            frmMain().reportExchangeFailure(this, kCommunicationErrorText);
        }
        m_beep();
    });
}

// After a reset: the wavelength read back, then the dark table and a blank. Only a fresh blank
// fills the absorbance and %T readouts and lets the live readouts resume; until then they keep
// the hyphens of the reset.
FrmResetWaveLength::Refresh FrmResetWaveLength::refreshAfterReset()
{
    DocumentHost &main = frmMain();
    InstrumentCommands &cmd = commands();
    Refresh refresh;
    double wavelength = 0.0;
    refresh.wavelength = cmd.CmdGetWL(wavelength); // the main window shows what it reads back
    InstrumentState &state = main.instrumentState();
    int32_t energy = 0;
    int32_t gain = 0;
    if (!cmd.CmdGetDark(state.DarkEnergyTable) || !cmd.CmdRezero(energy, gain))
        return refresh;
    refresh.blank = true;
    const Blank blank = state.blankAtGain(energy, gain, state.FrmMainBlank);
    main.ToolsBarFullEnergyData(blank);
    main.ToolsBarAbsData(CalcAbs(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
    main.ToolsBarTransData(CalcTrans(blank.referenceEnergy, blank.referenceEnergy, blank.darkEnergy));
    return refresh;
}

} // namespace halvex
