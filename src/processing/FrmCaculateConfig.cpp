/*
 * The arithmetic window's settings dialog, which works on m_w, a copy of the window's exchange
 * record. The constructor builds the controls and, only when a window is given, fills them from
 * that record in Form_Load. The colour swatches and switches then edit m_w directly, and
 * storeAccepted writes the scale fields into m_w and hands the whole record back to the window.
 * The seven swatches share one index, used both for m_swatches and for swatchField.
 */
#include "processing/FrmCaculateConfig.h"

#include "documents/common/CommandIcons.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "processing/DisplaySwitchFrames.h"
#include "processing/SpectrumOptionFrames.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace halvex {
namespace {

constexpr std::array<const char *, 2> kCurveSwatchNames = {"PictureCurve0", "PictureCurve1"};
// Places in m_swatches: the colour frame's result and scale, the operands' curves, the frame's
// mark, peak and valley.
constexpr int kCurveSwatch = 2;
// Entry k gives the m_swatches place of the colour frame's swatch k, so frame swatch 2 (mark)
// lands at place 4. Places 2 and 3 are left for the operand curves.
constexpr std::array<size_t, 5> kFrameSwatches = {0, 1, 4, 5, 6};

} // namespace

FrmCaculateConfig::FrmCaculateConfig(DocumentHost &main, CaculateConfigTarget *window)
    : ScanFilesDialog(main, window != nullptr, ResString(928))
    , m_window(window)
{
    setWindowTitle(ResString(411));
    BuildControls();
    if (m_window)
        Form_Load();
}

void FrmCaculateConfig::BuildControls()
{
    // Each operand's swatch goes to place 2 + k, the same index at which swatchField returns that
    // operand's CurveColor.
    QGroupBox *files = fileSelectFrame(m_w.FileName.data(), 2, [this](int k) {
        return m_swatches[size_t(kCurveSwatch + k)] = ColorSwatch(kCurveSwatchNames[size_t(k)]);
    });

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);

    const DisplayColourFrame colours = BuildDisplayColourFrame(*this);
    for (size_t k = 0; k < kFrameSwatches.size(); ++k)
        m_swatches[kFrameSwatches[k]] = colours.swatches[k];
    // Index s here is the same index PictureColor_Click passes to swatchField, so button s edits
    // field s.
    for (int s = 0; s < 7; ++s)
        connect(m_swatches[size_t(s)], &QPushButton::clicked, this, [this, s] { PictureColor_Click(s); });

    // The switch pointers aim into m_w, which lives as long as the dialog that owns the
    // connections.
    m_checks = DisplaySwitchChecks(this, switchFields());
    QGroupBox *peak = SwitchFrame(*this, "FramePeak", 1200,
                                  {m_checks[PeakSwitch], m_checks[ValleySwitch], m_checks[PeakDetailSwitch],
                                   m_checks[ValleyDetailSwitch]});
    QGroupBox *grid = SwitchFrame(*this, "FrameGrid", 1207, {m_checks[GridSwitch]});
    QGroupBox *table = SwitchFrame(*this, "FrameDataTable", 1208, {m_checks[DataTableSwitch]});

    QHBoxLayout *buttons = okCancelRow([this] { OKCmd_Click(); });

    // Three columns of frames: scale, mode and grid; wavelength and peaks; table and colours.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_frames->scaleFrame, 0, 0);
    layout->addWidget(m_frames->modeFrame, 1, 0);
    layout->addWidget(grid, 2, 0);
    layout->addWidget(m_frames->wavelengthFrame, 0, 1);
    layout->addWidget(peak, 1, 1, 2, 1);
    layout->addWidget(table, 0, 2);
    layout->addWidget(colours.frame, 1, 2, 2, 1);
    layout->addWidget(files, 3, 0, 1, 3);
    layout->addLayout(buttons, 4, 0, 1, 3);
}

void FrmCaculateConfig::Form_Load()
{
    const int32_t mode = m_window->CACULATE_Mode();
    if (mode >= 1 && mode <= 4)
        setWindowIcon(CommandIcon(405 + mode, false));
    // m_w is filled before the frames, swatches and switches show it; until storeAccepted runs,
    // edits touch only this copy.
    m_w = m_window->CaculateSettingsCopy();
    showFileNames();
    m_frames->load(SpectrumScaleFields::Of(m_w));
    for (int s = 0; s < 7; ++s)
        PaintSwatch(m_swatches[size_t(s)], swatchField(s));
    ShowDisplaySwitches(m_checks, switchFields());
}

std::array<bool *, kDisplaySwitchCount> FrmCaculateConfig::switchFields()
{
    return {&m_w.PeakEnable,         &m_w.ValleyEnable, &m_w.PeakDetailEnable,
            &m_w.ValleyDetailEnable, &m_w.GridEnable,   &m_w.DataTableEnable};
}

int32_t &FrmCaculateConfig::swatchField(int swatch)
{
    int32_t *fields[] = {&m_w.ResultColor, &m_w.ScaleColor, &m_w.CurveColor[0], &m_w.CurveColor[1],
                         &m_w.MarkColor,   &m_w.PeakColor,  &m_w.ValleyColor};
    // Valid only for 0 to 6, the seven places of m_swatches.
    return *fields[swatch];
}

void FrmCaculateConfig::PictureColor_Click(int swatch)
{
    if (PickColour(m_main, this, swatchField(swatch)))
        PaintSwatch(m_swatches[size_t(swatch)], swatchField(swatch));
}

void FrmCaculateConfig::storeAccepted(const SpectrumScaleFields &fields)
{
    // The scale fields go into m_w first, so the record handed back carries them together with the
    // colours and switches already edited.
    fields.storeIn(m_w);
    m_window->CaculateSettingsCopy() = m_w;
}

} // namespace halvex
