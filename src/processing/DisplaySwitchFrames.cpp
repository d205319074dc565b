/*
 * Builds the dialog pieces that the processing windows share: six display switch check boxes bound
 * to bool fields, frames that stack them, and the colour frame with its five swatches.
 * DisplaySwitchChecks creates and connects the boxes once, and ShowDisplaySwitches pushes the
 * field values into them later. The toggled signal that setChecked fires writes the same value
 * back. The check names, captions and colour rows are parallel tables indexed in DisplaySwitch
 * order.
 */
#include "processing/DisplaySwitchFrames.h"

#include "documents/common/DialogParts.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {
namespace {

// Indexed by DisplaySwitch; each name pairs with the string table caption at the same place in
// kCheckCaptions.
constexpr std::array<const char *, kDisplaySwitchCount> kCheckNames = {
    "CheckPeak", "CheckValley", "CheckDetailPeak", "CheckDetailValley", "CheckGrid", "CheckDataTable"};
constexpr std::array<int, kDisplaySwitchCount> kCheckCaptions = {1201, 1202, 1203, 1204, 959, 1205};

struct ColourRow {
    const char *label;
    int caption;
    const char *swatch;
};
// Grid row k and swatches[k] both come from entry k, so this order fixes which swatch stands for
// which colour.
constexpr std::array<ColourRow, 5> kColourRows = {{{"LabelResultColor", 1168, "PictureResult"},
                                                   {"LabelScaleColor", 960, "PictureScale"},
                                                   {"LabelMark", 1197, "PictureMark"},
                                                   {"LabelPeak", 1198, "PicturePeak"},
                                                   {"LabelValley", 1199, "PictureValley"}}};

} // namespace

std::array<QCheckBox *, kDisplaySwitchCount> DisplaySwitchChecks(QObject *owner,
                                                                const std::array<bool *, kDisplaySwitchCount> &fields)
{
    std::array<QCheckBox *, kDisplaySwitchCount> checks{};
    for (size_t k = 0; k < checks.size(); ++k) {
        checks[k] = CaptionCheck(kCheckCaptions[k], kCheckNames[k]);
        bool *field = fields[k];
        // The lambda captures the pointer, not the record. With owner as the context object, Qt
        // drops the connection when owner is destroyed.
        QObject::connect(checks[k], &QCheckBox::toggled, owner, [field](bool on) { *field = on; });
    }
    return checks;
}

void ShowDisplaySwitches(const std::array<QCheckBox *, kDisplaySwitchCount> &checks,
                         const std::array<bool *, kDisplaySwitchCount> &fields)
{
    for (size_t k = 0; k < checks.size(); ++k)
        checks[k]->setChecked(*fields[k]);
}

QGroupBox *SwitchFrame(QWidget &dialog, const char *name, int caption, std::initializer_list<QCheckBox *> checks)
{
    auto *frame = Named(new QGroupBox(ResString(caption), &dialog), name);
    auto *rows = new QVBoxLayout(frame);
    for (QCheckBox *check : checks)
        rows->addWidget(check);
    return frame;
}

DisplayColourFrame BuildDisplayColourFrame(QWidget &dialog)
{
    DisplayColourFrame built;
    built.frame = Named(new QGroupBox(ResString(958), &dialog), "FrameColor");
    auto *rows = new QGridLayout(built.frame);
    for (size_t k = 0; k < kColourRows.size(); ++k) {
        rows->addWidget(Named(new QLabel(ResString(kColourRows[k].caption)), kColourRows[k].label), int(k), 0);
        rows->addWidget(built.swatches[k] = ColorSwatch(kColourRows[k].swatch), int(k), 1);
    }
    return built;
}

} // namespace halvex
