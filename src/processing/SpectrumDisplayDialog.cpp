#include "processing/SpectrumDisplayDialog.h"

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

// Check boxes: peak, valley, peak detail, valley detail, grid, data table.
constexpr std::array<const char *, 6> kCheckNames = {"CheckPeak", "CheckValley", "CheckDetailPeak", "CheckDetailValley",
                                                     "CheckGrid", "CheckDataTable"};
constexpr std::array<int, 6> kCheckCaptions = {1201, 1202, 1203, 1204, 959, 1205};
// Swatches: result, scale, mark, peak, valley in the colour frame; the source curve's on the file row.
constexpr std::array<const char *, 6> kSwatchNames = {"PictureResult", "PictureScale", "PictureMark", "PicturePeak",
                                                      "PictureValley", "PictureCurve"};
constexpr std::array<int, 5> kSwatchCaptions = {1168, 960, 1197, 1198, 1199};

QGroupBox *Frame(const char *name, int caption)
{
    auto *box = new QGroupBox(ResString(caption));
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

SpectrumDisplayDialog::SpectrumDisplayDialog(DocumentHost &main, SpectrumDisplaySettings &exchange,
                                             const QString &sourceFileName, int titleString)
    : ShellDialog(main.dialogParent(), main.uiFont()), m_main(main), m_exchange(exchange), m_w(exchange)
{
    setWindowTitle(ResString(titleString));
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(columns);

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);
    left->addWidget(m_frames->scaleFrame);
    left->addWidget(m_frames->modeFrame);

    for (int i = 0; i < 6; ++i) {
        m_checks[size_t(i)] = Named(new QCheckBox(ResString(kCheckCaptions[size_t(i)])), kCheckNames[size_t(i)]);
        connect(m_checks[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { flag(i) = on; });
    }
    for (int i = 0; i < 6; ++i) {
        m_swatches[size_t(i)] = ColorSwatch(kSwatchNames[size_t(i)]);
        connect(m_swatches[size_t(i)], &QPushButton::clicked, this, [this, i] { PictureColor_Click(i); });
    }
    QGroupBox *gridFrame = Frame("FrameGrid", 1207);
    (new QVBoxLayout(gridFrame))->addWidget(m_checks[4]);
    left->addWidget(gridFrame);
    left->addStretch();
    BuildRightColumns(*middle, *right);

    QGroupBox *fileFrame = Frame("FrameFileSelect", 1206);
    auto *file = new QHBoxLayout(fileFrame);
    m_fileName = Named(new QLineEdit, "TextFileName");
    file->addWidget(Named(new QLabel(ResString(1175)), "LabelFile"));
    file->addWidget(m_fileName, 1);
    file->addWidget(m_swatches[5]);
    whole->addWidget(fileFrame);

    auto *buttons = new QHBoxLayout;
    auto *okCmd = Named(new QPushButton(ResString(712)), "OKCmd");
    auto *cancelCmd = Named(new QPushButton(ResString(713)), "CancelCmd");
    buttons->addStretch();
    buttons->addWidget(okCmd);
    buttons->addWidget(cancelCmd);
    whole->addLayout(buttons);
    setDefaultButton(okCmd);
    connect(okCmd, &QPushButton::clicked, this, &SpectrumDisplayDialog::OKCmd_Click);
    connect(cancelCmd, &QPushButton::clicked, this, &SpectrumDisplayDialog::reject);
    Form_Load(sourceFileName);
}

SpectrumDisplayDialog::~SpectrumDisplayDialog() = default;

SpectrumDisplaySettings SpectrumDisplayDialog::DialogSettings() const
{
    SpectrumDisplaySettings s = m_w;
    m_frames->fields().storeIn(s);
    return s;
}

// The wavelength and peak frames in the middle column, data table and colours on the right.
void SpectrumDisplayDialog::BuildRightColumns(QVBoxLayout &middle, QVBoxLayout &right)
{
    middle.addWidget(m_frames->wavelengthFrame);

    QGroupBox *peak = Frame("FramePeak", 1200);
    auto *peakLayout = new QVBoxLayout(peak);
    for (int i = 0; i < 4; ++i)
        peakLayout->addWidget(m_checks[size_t(i)]);

    middle.addWidget(peak);
    middle.addStretch();

    QGroupBox *table = Frame("FrameDataTable", 1208);
    (new QVBoxLayout(table))->addWidget(m_checks[5]);
    right.addWidget(table);

    QGroupBox *colors = Frame("FrameColor", 958);
    auto *colorLayout = new QGridLayout(colors);
    const std::array<const char *, 5> labelNames = {"LabelResultColor", "LabelScaleColor", "LabelMark", "LabelPeak",
                                                    "LabelValley"};
    for (int i = 0; i < 5; ++i) {
        colorLayout->addWidget(Named(new QLabel(ResString(kSwatchCaptions[size_t(i)])), labelNames[size_t(i)]), i, 0);
        colorLayout->addWidget(m_swatches[size_t(i)], i, 1);
    }
    right.addWidget(colors);
    right.addStretch();
}

// The working copy from the exchange record; a mode other than absorbance or %T opens as
// absorbance.
void SpectrumDisplayDialog::Form_Load(const QString &sourceFileName)
{
    m_fileName->setText(sourceFileName);
    m_frames->load(SpectrumScaleFields::Of(m_w));
    for (int i = 0; i < 6; ++i) {
        const bool on = flag(i);
        m_checks[size_t(i)]->setChecked(on);
        flag(i) = on;
        FillSwatch(i);
    }
}

void SpectrumDisplayDialog::PictureColor_Click(int swatch)
{
    if (PickColour(m_main, this, colour(swatch)))
        FillSwatch(swatch);
}

void SpectrumDisplayDialog::FillSwatch(int swatch)
{
    PaintSwatch(m_swatches[size_t(swatch)], colour(swatch));
}

int32_t &SpectrumDisplayDialog::colour(int swatch)
{
    switch (swatch) {
    case 0: return m_w.ResultColor;
    case 1: return m_w.marks.ScaleColor;
    case 2: return m_w.marks.MarkColor;
    case 3: return m_w.marks.PeakColor;
    case 4: return m_w.marks.ValleyColor;
    default: return m_w.marks.CurveColor;
    }
}

bool &SpectrumDisplayDialog::flag(int check)
{
    switch (check) {
    case 0: return m_w.marks.PeakEnable;
    case 1: return m_w.marks.ValleyEnable;
    case 2: return m_w.marks.PeakDetailEnable;
    case 3: return m_w.marks.ValleyDetailEnable;
    case 4: return m_w.marks.GridEnable;
    default: return m_w.DataTableEnable;
    }
}

// A box still being edited is taken first, as its losing the focus would take it.
void SpectrumDisplayDialog::OKCmd_Click()
{
    const SpectrumScaleFields fields = m_frames->take();
    if (!m_frames->rangesRise(this))
        return;
    fields.storeIn(m_w);
    m_exchange = m_w;
    accept();
}

} // namespace halvex
