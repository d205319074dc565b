/*
 * Builds the slit-width dialog: five radio buttons inside a framed picture, with a Setup button
 * and a Close button placed below the frame. Setup goes through the host's instrument gate. It
 * sends the slit code of the first checked option, shows text 1808 when the send fails, and then
 * accepts. Close only rejects.
 */
#include "service/FrmSlip.h"

#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QPushButton>
#include <QRadioButton>

namespace halvex {

namespace {

constexpr const char *kOptionNames[FrmSlip::kWidthCount] = {"OptionSlip05nm", "OptionSlip10nm", "OptionSlip20nm",
                                                            "OptionSlip40nm", "OptionSlip50nm"};
constexpr int kOptionStep = 390; // twips
constexpr int kFrameWidth = 3360;
// The frame holds the five 390-twip option rows plus top and bottom margins: 330 + 5 × 390 + 150 =
// 2430 twips. The buttons therefore sit at 120 + 2430 + 150 = 2700.
constexpr int kFrameHeight = 330 + FrmSlip::kWidthCount * kOptionStep + 150;
constexpr int kButtonTop = 120 + kFrameHeight + 150;

} // namespace

FrmSlip::FrmSlip(DocumentHost &main)
    : ServiceDialog(main, 1800, kFrameWidth + 240, kButtonTop + 405 + 150)
{
    QWidget *picture = FramedBox(this, ResString(1800), "FrameSlip", {120, 120, kFrameWidth, kFrameHeight},
                                 "PictureSlip", kWidthCount * kOptionStep);
    for (int i = 0; i < kWidthCount; ++i) {
        m_options[size_t(i)] = new QRadioButton(ResString(1801 + i), picture);
        PlaceControl(m_options[size_t(i)], kOptionNames[i], {120, i * kOptionStep, kFrameWidth - 480, 330});
    }
    const CommandButtons buttons = placeCommandButtons(1800, "CommandSetup", {120, kButtonTop, 1575, 405}, 1806,
                                                       "CommandClose", {120 + kFrameWidth - 1335, kButtonTop, 1335, 405});
    onInstrumentClick(buttons.action, [this] { CommandSetup_Click(); });
    connect(buttons.close, &QPushButton::clicked, this, &FrmSlip::CommandClose_Click);
}

// The dialog always offers 0.5 nm first; the instrument's slit is not asked.
void FrmSlip::Form_Load()
{
    m_options[0]->setChecked(true);
}

void FrmSlip::CommandSetup_Click()
{
    // Code 1 is the fallback when no option is checked. Otherwise the first checked option at
    // index i gives i + 1; for example, the third option gives 3.
    int32_t code = 1;
    for (int i = 0; i < kWidthCount; ++i) {
        if (m_options[size_t(i)]->isChecked()) {
            code = i + 1;
            break;
        }
    }
    const Busy busy(*this); // up to the close: the window beneath is then the active one
    bool sent = false;
    {
        Greyed greyed(*this); // the sampling timer may run meanwhile; this keeps a second Setup out
        sent = commands().CmdSetSlip(code);
    }
    if (!sent)
        information(1808);
    // The dialog closes whether or not the send succeeded, after any message.
    accept();
}

void FrmSlip::CommandClose_Click()
{
    reject();
}

} // namespace halvex
