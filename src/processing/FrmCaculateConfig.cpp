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
#include <QLineEdit>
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

template <typename W>
W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

FrmCaculateConfig::FrmCaculateConfig(DocumentHost &main, CaculateConfigTarget *window)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
    , m_window(window)
{
    setWindowTitle(ResString(411));
    BuildControls();
    if (m_window)
        Form_Load();
}

FrmCaculateConfig::~FrmCaculateConfig() = default;

int FrmCaculateConfig::exec()
{
    if (!m_window)
        return Rejected;
    return ShellDialog::exec();
}

void FrmCaculateConfig::BuildControls()
{
    auto *files = Named(new QGroupBox(ResString(1206), this), QStringLiteral("FrameFileSelect"));
    auto *fileRows = new QGridLayout(files);
    for (int k = 0; k < 2; ++k) {
        const QString index = QString::number(k);
        m_fileNames[size_t(k)] = Named(new QLineEdit, QStringLiteral("TextFileName") + index);
        m_fileNames[size_t(k)]->setMinimumWidth(320);
        auto *open = Named(new QPushButton(ResString(915)), QStringLiteral("CmdOpen") + index);
        open->setAutoDefault(false);
        fileRows->addWidget(new QLabel(QStringLiteral("%1.").arg(k + 1)), k, 0);
        fileRows->addWidget(m_fileNames[size_t(k)], k, 1);
        fileRows->addWidget(m_swatches[size_t(kCurveSwatch + k)] = ColorSwatch(kSwatchNames[size_t(kCurveSwatch + k)]), k, 2);
        fileRows->addWidget(open, k, 3);
        connect(m_fileNames[size_t(k)], &QLineEdit::editingFinished, this,
                [this, k] { m_w.FileName[size_t(k)] = m_fileNames[size_t(k)]->text(); });
        connect(open, &QPushButton::clicked, this, [this, k] { CmdOpen_Click(k); });
    }

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);

    auto *colours = Named(new QGroupBox(ResString(958), this), QStringLiteral("FrameColor"));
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
        m_checks[size_t(i)] = Named(new QCheckBox(ResString(kCheckCaptions[size_t(i)])), QLatin1String(kCheckNames[size_t(i)]));
        connect(m_checks[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            bool *fields[] = {&m_w.PeakEnable,         &m_w.ValleyEnable, &m_w.PeakDetailEnable,
                              &m_w.ValleyDetailEnable, &m_w.GridEnable,   &m_w.DataTableEnable};
            *fields[i] = on;
        });
    }
    auto *peak = Named(new QGroupBox(ResString(1200), this), QStringLiteral("FramePeak"));
    auto *peakRows = new QVBoxLayout(peak);
    for (int i = 0; i < 4; ++i)
        peakRows->addWidget(m_checks[size_t(i)]);
    auto *grid = Named(new QGroupBox(ResString(1207), this), QStringLiteral("FrameGrid"));
    (new QVBoxLayout(grid))->addWidget(m_checks[4]);
    auto *table = Named(new QGroupBox(ResString(1208), this), QStringLiteral("FrameDataTable"));
    (new QVBoxLayout(table))->addWidget(m_checks[5]);

    auto *okCmd = Named(new QPushButton(ResString(712)), QStringLiteral("OKCmd"));
    auto *cancelCmd = Named(new QPushButton(ResString(713)), QStringLiteral("CancelCmd"));
    setDefaultButton(okCmd);
    connect(okCmd, &QPushButton::clicked, this, &FrmCaculateConfig::OKCmd_Click);
    connect(cancelCmd, &QPushButton::clicked, this, &FrmCaculateConfig::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okCmd);
    buttons->addWidget(cancelCmd);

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
    for (int k = 0; k < 2; ++k)
        m_fileNames[size_t(k)]->setText(m_w.FileName[size_t(k)]);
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

// Only a wavelength-scan file is taken; anything else leaves the row as it was.
void FrmCaculateConfig::CmdOpen_Click(int index)
{
    const QString path = ChooseScanFile(m_main, this, ResString(928));
    if (path.isEmpty())
        return;
    m_fileNames[size_t(index)]->setText(path);
    m_w.FileName[size_t(index)] = path;
}

void FrmCaculateConfig::OKCmd_Click()
{
    for (int k = 0; k < 2; ++k)
        m_w.FileName[size_t(k)] = m_fileNames[size_t(k)]->text();
    const SpectrumScaleFields fields = m_frames->take();
    if (!m_frames->rangesRise(this))
        return;
    fields.storeIn(m_w);
    m_window->CaculateSettingsCopy() = m_w;
    accept();
}

} // namespace halvex
