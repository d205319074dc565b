#include "processing/FrmCaculateConfig.h"

#include "documents/common/CommandIcons.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "processing/SpectrumOptionFrames.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {
namespace {

constexpr std::array<const char *, 6> kCheckNames = {"CheckPeak",         "CheckValley", "CheckDetailPeak",
                                                     "CheckDetailValley", "CheckGrid",   "CheckDataTable"};
constexpr std::array<int, 6> kCheckCaptions = {1201, 1202, 1203, 1204, 959, 1205};
constexpr std::array<const char *, 7> kSwatchNames = {"PictureResult", "PictureScale", "PictureCurve0", "PictureCurve1",
                                                      "PictureMark",   "PicturePeak",  "PictureValley"};
constexpr int kCurveSwatch = 2;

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
    QGroupBox *files = fileSelectFrame(m_w.FileName.data(), 2, [this](int k) {
        const size_t s = size_t(kCurveSwatch + k);
        return m_swatches[s] = ColorSwatch(kSwatchNames[s]);
    });

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);

    auto *colours = Named(new QGroupBox(ResString(958), this), "FrameColor");
    auto *colourRows = new QGridLayout(colours);
    const std::array<std::pair<int, int>, 5> colourRowsOf = {{{0, 1168}, {1, 960}, {4, 1197}, {5, 1198}, {6, 1199}}};
    int row = 0;
    for (const auto &[swatch, caption] : colourRowsOf) {
        colourRows->addWidget(new QLabel(ResString(caption)), row, 0);
        colourRows->addWidget(m_swatches[size_t(swatch)] = ColorSwatch(kSwatchNames[size_t(swatch)]), row++, 1);
    }
    for (int s = 0; s < 7; ++s)
        connect(m_swatches[size_t(s)], &QPushButton::clicked, this, [this, s] { PictureColor_Click(s); });

    for (int i = 0; i < 6; ++i) {
        m_checks[size_t(i)] = Named(new QCheckBox(ResString(kCheckCaptions[size_t(i)])), kCheckNames[size_t(i)]);
        connect(m_checks[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            bool *fields[] = {&m_w.PeakEnable,         &m_w.ValleyEnable, &m_w.PeakDetailEnable,
                              &m_w.ValleyDetailEnable, &m_w.GridEnable,   &m_w.DataTableEnable};
            *fields[i] = on;
        });
    }
    auto *peak = Named(new QGroupBox(ResString(1200), this), "FramePeak");
    auto *peakRows = new QVBoxLayout(peak);
    for (int i = 0; i < 4; ++i)
        peakRows->addWidget(m_checks[size_t(i)]);
    auto *grid = Named(new QGroupBox(ResString(1207), this), "FrameGrid");
    (new QVBoxLayout(grid))->addWidget(m_checks[4]);
    auto *table = Named(new QGroupBox(ResString(1208), this), "FrameDataTable");
    (new QVBoxLayout(table))->addWidget(m_checks[5]);

    QHBoxLayout *buttons = okCancelRow([this] { OKCmd_Click(); });

    // Three columns of frames: scale, mode and grid; wavelength and peaks; table and colours.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_frames->scaleFrame, 0, 0);
    layout->addWidget(m_frames->modeFrame, 1, 0);
    layout->addWidget(grid, 2, 0);
    layout->addWidget(m_frames->wavelengthFrame, 0, 1);
    layout->addWidget(peak, 1, 1, 2, 1);
    layout->addWidget(table, 0, 2);
    layout->addWidget(colours, 1, 2, 2, 1);
    layout->addWidget(files, 3, 0, 1, 3);
    layout->addLayout(buttons, 4, 0, 1, 3);
}

void FrmCaculateConfig::Form_Load()
{
    const int32_t mode = m_window->CACULATE_Mode();
    if (mode >= 1 && mode <= 4)
        setWindowIcon(CommandIcon(405 + mode, false));
    m_w = m_window->CaculateSettingsCopy();
    showFileNames();
    m_frames->load(SpectrumScaleFields::Of(m_w));
    for (int s = 0; s < 7; ++s)
        PaintSwatch(m_swatches[size_t(s)], swatchField(s));
    const std::array<bool, 6> flags = {m_w.PeakEnable,         m_w.ValleyEnable, m_w.PeakDetailEnable,
                                       m_w.ValleyDetailEnable, m_w.GridEnable,   m_w.DataTableEnable};
    for (int i = 0; i < 6; ++i)
        m_checks[size_t(i)]->setChecked(flags[size_t(i)]);
}

int32_t &FrmCaculateConfig::swatchField(int swatch)
{
    int32_t *fields[] = {&m_w.ResultColor, &m_w.ScaleColor, &m_w.CurveColor[0], &m_w.CurveColor[1],
                         &m_w.MarkColor,   &m_w.PeakColor,  &m_w.ValleyColor};
    return *fields[swatch];
}

void FrmCaculateConfig::PictureColor_Click(int swatch)
{
    if (PickColour(m_main, this, swatchField(swatch)))
        PaintSwatch(m_swatches[size_t(swatch)], swatchField(swatch));
}

void FrmCaculateConfig::storeAccepted(const SpectrumScaleFields &fields)
{
    fields.storeIn(m_w);
    m_window->CaculateSettingsCopy() = m_w;
}

} // namespace halvex
