#include "service/FrmSelectSampler.h"

#include "app/InstrumentState.h"
#include "documents/common/DocumentHost.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>

namespace halvex {

namespace {

constexpr int kFrameWidth = 4320; // twips
constexpr int kFrameHeight = 1170;
constexpr int kButtonTop = 120 + kFrameHeight + 150;
constexpr int kCommunicationErrorText = 1096;

} // namespace

FrmSelectSampler::FrmSelectSampler(DocumentHost &main)
    : ServiceDialog(main, 1900, kFrameWidth + 240, kButtonTop + 405 + 150)
{
    QWidget *picture = FramedBox(this, ResString(1900), "FrameSampler", {120, 120, kFrameWidth, kFrameHeight},
                                 "PictureSampler", 660);
    m_positions = new QComboBox(picture);
    PlaceControl(m_positions, "ComboSelectSampler", {120, 120, kFrameWidth - 480, 360});
    for (int n = 1; n <= InstrumentState::kSamplerPositions; ++n)
        m_positions->addItem(ResString(1900 + n));
    const CommandButtons buttons = placeCommandButtons(1900, "CommandOK", {120, kButtonTop, 2775, 405}, 1910,
                                                       "CommandCancel", {kFrameWidth + 120 - 1335, kButtonTop, 1335, 405});
    // The chooser belongs to the standard's reading that shows it: its move goes through at once.
    onInstrumentClick(buttons.action, [this] { CommandOK_Click(); });
    connect(buttons.close, &QPushButton::clicked, this, &FrmSelectSampler::CommandCancel_Click);
    // Without a chosen position there is nothing to move to.
    connect(m_positions, &QComboBox::currentIndexChanged, buttons.action,
            [move = buttons.action](int index) { move->setEnabled(index >= 0); });
}

bool FrmSelectSampler::positionKnown() const
{
    return m_positions->currentIndex() >= 0;
}

bool FrmSelectSampler::takeOver()
{
    loadNow();
    if (isVisible()) {
        QEventLoop closed;
        connect(this, &QDialog::finished, &closed, &QEventLoop::quit);
        closed.exec(QEventLoop::DialogExec);
    }
    return positionKnown();
}

// A reading that fails is said, and the list shows no position, as after a failed move. An answer
// of 0 (no sampler) or a position the list does not hold shows position 1.
void FrmSelectSampler::Form_Load()
{
    int32_t position = 0;
    bool read = false;
    {
        Greyed greyed(*this);
        read = commands().CmdGetSampler(position);
    }
    if (!read) {
        positionLost();
        return;
    }
    const bool listed = position >= 1 && position <= m_positions->count();
    m_positions->setCurrentIndex(listed ? position - 1 : 0);
}

void FrmSelectSampler::CommandOK_Click()
{
    if (!positionKnown())
        return;
    int32_t position = m_positions->currentIndex() + 1;
    bool moved = false;
    {
        Greyed greyed(*this);
        moved = commands().CmdSetSampler(position);
    }
    if (!moved)
        positionLost();
}

void FrmSelectSampler::positionLost()
{
    m_positions->setCurrentIndex(-1);
    frmMain().reportExchangeFailure(this, kCommunicationErrorText);
}

void FrmSelectSampler::CommandCancel_Click()
{
    reject();
}

} // namespace halvex
