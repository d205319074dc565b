/*
 * A dialog that edits the autosampler's positions: each position has a check box marking it in use
 * and a radio button in an exclusive group choosing the blank position. Form_Load copies the
 * shared InstrumentState into the controls. Setup writes the controls back into that same state
 * and then accepts. Close rejects without writing anything. The layout is in twips, computed from
 * the position count and kStep.
 */
#include "service/FrmAutoSampler.h"

#include "app/InstrumentState.h"
#include "documents/common/DocumentHost.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace halvex {

namespace {

constexpr int kStep = 360; // twips between two positions
constexpr int kFrameWidth = 3360;
// A 330 margin above the positions, one step per position, and 120 below.
constexpr int kFrameHeight = 330 + FrmAutoSampler::kPositions * kStep + 120;
constexpr int kButtonTop = 120 + kFrameHeight + 150;
// Two frames, plus gaps of 120 on the left, between the frames and on the right.
constexpr int kWidth = 3 * 120 + 2 * kFrameWidth;

// Where position n's control stands in its frame.
TwipsRect PositionPlace(int n)
{
    // Inside the frame's picture, whose height is kPositions * kStep. Position 1 sits at y = 0 and
    // position 2 at y = 360, each 330 high and 480 narrower than the frame.
    return {120, (n - 1) * kStep, kFrameWidth - 480, 330};
}

} // namespace

FrmAutoSampler::FrmAutoSampler(DocumentHost &main)
    : ServiceDialog(main, 1900, kWidth, kButtonTop + 405 + 150)
{
    // Two frames with one control per position.
    QWidget *inUse = FramedBox(this, ResString(1900), "FrameSampler", {120, 120, kFrameWidth, kFrameHeight},
                               "PictureSampler", kPositions * kStep);
    QWidget *zero = FramedBox(this, ResString(1909), "FrameZeroPosition",
                              {240 + kFrameWidth, 120, kFrameWidth, kFrameHeight}, "PictureZeroPosition",
                              kPositions * kStep);
    // Made frame by frame, so that Tab goes down the positions in use, then to the blank's.
    for (int n = 1; n <= kPositions; ++n) {
        m_inUse[size_t(n - 1)] = new QCheckBox(ResString(1900 + n), inUse);
        PlaceControl(m_inUse[size_t(n - 1)], QStringLiteral("Check_%1_Position").arg(n).toLatin1().constData(),
                     PositionPlace(n));
    }
    // The group keeps the radio buttons exclusive, with each button's id equal to its position.
    auto *zeroGroup = new QButtonGroup(this);
    for (int n = 1; n <= kPositions; ++n) {
        m_zero[size_t(n - 1)] = new QRadioButton(ResString(1900 + n), zero);
        PlaceControl(m_zero[size_t(n - 1)], QStringLiteral("Option_%1_Position").arg(n).toLatin1().constData(),
                     PositionPlace(n));
        zeroGroup->addButton(m_zero[size_t(n - 1)], n);
    }
    const CommandButtons buttons = placeCommandButtons(1900, "CommandSetup", {120, kButtonTop, 2775, 405}, 1910,
                                                       "CommandClose", {kWidth - 120 - 1335, kButtonTop, 1335, 405});
    connect(buttons.action, &QPushButton::clicked, this, &FrmAutoSampler::CommandSetup_Click);
    connect(buttons.close, &QPushButton::clicked, this, &FrmAutoSampler::CommandClose_Click);
}

void FrmAutoSampler::Form_Load()
{
    const InstrumentState &state = frmMain().instrumentState();
    for (int n = 1; n <= kPositions; ++n)
        m_inUse[size_t(n - 1)]->setChecked(state.SamplerPositionEnabled[size_t(n - 1)]);
    const int32_t zero = state.SamplerZeroPosition;
    // An out-of-range stored position leaves every radio button unchecked.
    if (zero >= 1 && zero <= kPositions)
        m_zero[size_t(zero - 1)]->setChecked(true);
}

// A blank position outside 1..8 shows no choice and stays as it was unless one is chosen.
void FrmAutoSampler::CommandSetup_Click()
{
    InstrumentState &state = frmMain().instrumentState();
    for (int n = 1; n <= kPositions; ++n)
        state.SamplerPositionEnabled[size_t(n - 1)] = m_inUse[size_t(n - 1)]->checkState() == Qt::Checked;
    for (int n = 1; n <= kPositions; ++n) {
        // Only the first checked button is taken; the group allows at most one.
        if (m_zero[size_t(n - 1)]->isChecked()) {
            state.SamplerZeroPosition = n;
            break;
        }
    }
    // The state has already been written by this point, so accepting only closes the dialog.
    accept();
}

void FrmAutoSampler::CommandClose_Click()
{
    reject();
}

} // namespace halvex
