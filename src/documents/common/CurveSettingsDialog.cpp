/*
 * Edits a curve window's mark settings as a working copy in m_marks: five colour swatches and five
 * switches (peak, valley, their detail texts, grid). buildMarkControls creates the swatches and
 * checks, so it must run before loadMarks or pickColour use them. Each toggle writes straight into
 * m_marks, and a colour pick changes m_marks before repainting its swatch. showModeScale fills a
 * pair of scale boxes for one display mode.
 */
#include "documents/common/CurveSettingsDialog.h"

#include "app/CommonDialog.h"
#include "documents/common/CurveScale.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace halvex {
namespace {

// These four arrays line up by index: swatch k shows colour kColours[k] and check k sets
// kSwitches[k], in the order scale, curve, mark, peak, valley and peak, valley, peak detail,
// valley detail, grid.
constexpr std::array<const char *, 5> kSwatchNames = {"PictureScale", "PictureCurve", "PictureMark", "PicturePeak",
                                                      "PictureValley"};
constexpr std::array<int32_t CurveMarkSettings::*, 5> kColours = {
    &CurveMarkSettings::ScaleColor, &CurveMarkSettings::CurveColor, &CurveMarkSettings::MarkColor,
    &CurveMarkSettings::PeakColor, &CurveMarkSettings::ValleyColor};
constexpr std::array<const char *, 5> kSwitchNames = {"CheckPeak", "CheckValley", "CheckDetailPeak",
                                                      "CheckDetailValley", "CheckGrid"};
constexpr std::array<bool CurveMarkSettings::*, 5> kSwitches = {
    &CurveMarkSettings::PeakEnable, &CurveMarkSettings::ValleyEnable, &CurveMarkSettings::PeakDetailEnable,
    &CurveMarkSettings::ValleyDetailEnable, &CurveMarkSettings::GridEnable};

} // namespace

CurveSettingsDialog::CurveSettingsDialog(DocumentHost &main, int titleString)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
{
    setWindowTitle(ResString(titleString));
}

void CurveSettingsDialog::buildMarkControls(const MarkControls &controls)
{
    // A null entry in labelNames leaves that label without an object name.
    auto *colours = Tight(new QGridLayout(DialogFrame(this, "FrameColor", controls.frameCaption, controls.frame)));
    for (int i = 0; i < 5; ++i) {
        const size_t k = size_t(i);
        m_swatches[k] = ColorSwatch(kSwatchNames[k]);
        auto *label = new QLabel(ResString(controls.swatchCaptions[k]));
        if (controls.labelNames[k])
            label->setObjectName(QLatin1String(controls.labelNames[k]));
        colours->addWidget(label, i, 0);
        colours->addWidget(m_swatches[k], i, 1);
        // i is captured by value, so each swatch opens the picker for its own colour.
        connect(m_swatches[k], &QPushButton::clicked, this, [this, i] { pickColour(i); });
    }
    // Only the fifth caption, the grid switch's, comes from the caller; the four mark switches
    // share fixed captions.
    const std::array<int, 5> captions = {1201, 1202, 1203, 1204, controls.gridCaption};
    for (size_t k = 0; k < 5; ++k) {
        m_markChecks[k] = CaptionCheck(captions[k], kSwitchNames[k]);
        connect(m_markChecks[k], &QCheckBox::toggled, this, [this, k](bool on) { m_marks.*kSwitches[k] = on; });
    }
}

void CurveSettingsDialog::loadMarks(const CurveMarkSettings &marks)
{
    // m_marks is set before the checks, since setChecked fires toggled on a change, which writes
    // the same value back into m_marks.
    m_marks = marks;
    for (size_t k = 0; k < 5; ++k)
        PaintSwatch(m_swatches[k], m_marks.*kColours[k]);
    for (size_t k = 0; k < 5; ++k)
        m_markChecks[k]->setChecked(m_marks.*kSwitches[k]);
}

// mode.bottom and mode.top are member pointers that select which pair of CurveScale values (Abs,
// %T or energy) the boxes show.
void CurveSettingsDialog::showModeScale(const DisplayMode &mode, const CurveScale &scale, const ScaleBoxes &boxes) const
{
    const ExportFormats formats = m_main.numberFormats();
    FillNumberBox(boxes.bottom, scale.*mode.bottom, mode.scaleText(scale.*mode.bottom, formats));
    FillNumberBox(boxes.top, scale.*mode.top, mode.scaleText(scale.*mode.top, formats));
    boxes.topUnit->setText(mode.unit);
    boxes.bottomUnit->setText(mode.unit);
}

void CurveSettingsDialog::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

void CurveSettingsDialog::pickColour(int swatch)
{
    const size_t k = size_t(swatch);
    // The swatch is repainted only when PickColour returns true.
    if (PickColour(m_main, this, m_marks.*kColours[k]))
        PaintSwatch(m_swatches[k], m_marks.*kColours[k]);
}

} // namespace halvex
