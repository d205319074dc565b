#include "processing/SpectrumDisplayDialog.h"

#include "app/NumberText.h"
#include "documents/common/RgbColor.h"
#include "documents/common/ScaleLimits.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

template <typename W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

SpectrumDisplayDialog::SpectrumDisplayDialog(FrmMain &main, SpectrumDisplaySettings &exchange,
                                             const QString &sourceFileName, int titleString)
    : ShellDialog(&main, main.uiFont()), m_main(main), m_exchange(exchange), m_w(exchange)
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

    QGroupBox *scaleFrame = Frame("FrameScale", 1182);
    auto *scale = new QGridLayout(scaleFrame);
    m_scaleTop = Named(new QLineEdit, "ScaleTopText");
    m_scaleBottom = Named(new QLineEdit, "ScaleBottomText");
    m_topUnit = Named(new QLabel, "ScaleTopUnitLabel");
    m_bottomUnit = Named(new QLabel, "ScaleBottomUnitLabel");
    scale->addWidget(Named(new QLabel(ResString(1183)), "ScaleTopLabel"), 0, 0);
    scale->addWidget(m_scaleTop, 0, 1);
    scale->addWidget(m_topUnit, 0, 2);
    scale->addWidget(Named(new QLabel(ResString(1184)), "ScaleBottomLabel"), 1, 0);
    scale->addWidget(m_scaleBottom, 1, 1);
    scale->addWidget(m_bottomUnit, 1, 2);
    left->addWidget(scaleFrame);
    connect(m_scaleTop, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(false); });
    connect(m_scaleBottom, &QLineEdit::editingFinished, this, [this] { ScaleText_LostFocus(true); });

    QGroupBox *modeFrame = Frame("FrameDisplayMode", 1179);
    auto *mode = new QVBoxLayout(modeFrame);
    auto *modeGroup = new QButtonGroup(this);
    const std::array<const char *, 2> modeNames = {"OptionAbs", "OptionTrans"};
    for (int i = 0; i < 2; ++i) {
        m_modes[size_t(i)] = Named(new QRadioButton(ResString(i == 0 ? 703 : 705)), modeNames[size_t(i)]);
        modeGroup->addButton(m_modes[size_t(i)]);
        mode->addWidget(m_modes[size_t(i)]);
        connect(m_modes[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionMode_Click(i + 1); });
    }
    left->addWidget(modeFrame);

    for (int i = 0; i < 6; ++i) {
        m_checks[size_t(i)] = Named(new QCheckBox(ResString(kCheckCaptions[size_t(i)])), kCheckNames[size_t(i)]);
        connect(m_checks[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { flag(i) = on; });
    }
    for (int i = 0; i < 6; ++i) {
        m_swatches[size_t(i)] = Named(new QPushButton, kSwatchNames[size_t(i)]);
        m_swatches[size_t(i)]->setFixedSize(33, 17);
        m_swatches[size_t(i)]->setFlat(true);
        m_swatches[size_t(i)]->setAutoFillBackground(true);
        m_swatches[size_t(i)]->setAutoDefault(false);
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

// The wavelength and peak frames in the middle column, data table and colours on the right.
void SpectrumDisplayDialog::BuildRightColumns(QVBoxLayout &middle, QVBoxLayout &right)
{
    QGroupBox *wavelength = Frame("FrameWavelength", 1185);
    auto *range = new QGridLayout(wavelength);
    m_startWL = Named(new QLineEdit, "StartWLText");
    m_endWL = Named(new QLineEdit, "EndWLText");
    range->addWidget(Named(new QLabel(ResString(1186)), "StartWLLabel"), 0, 0);
    range->addWidget(m_startWL, 0, 1);
    range->addWidget(Named(new QLabel(QStringLiteral("nm")), "Label5"), 0, 2);
    range->addWidget(Named(new QLabel(ResString(1187)), "EndWLLabel"), 1, 0);
    range->addWidget(m_endWL, 1, 1);
    range->addWidget(Named(new QLabel(QStringLiteral("nm")), "Label6"), 1, 2);
    connect(m_startWL, &QLineEdit::editingFinished, this, [this] { WLRangeText_LostFocus(true); });
    connect(m_endWL, &QLineEdit::editingFinished, this, [this] { WLRangeText_LostFocus(false); });

    middle.addWidget(wavelength);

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
    const int mode = m_w.DisplayMode == 2 ? 2 : 1;
    m_modes[size_t(mode - 1)]->setChecked(true);
    OptionMode_Click(mode);
    m_startWL->setText(FormatPattern(m_w.StartWL, QStringLiteral("0.0")));
    m_endWL->setText(FormatPattern(m_w.EndWL, QStringLiteral("0.0")));
    for (int i = 0; i < 6; ++i) {
        const bool on = flag(i);
        m_checks[size_t(i)]->setChecked(on);
        flag(i) = on;
        FillSwatch(i);
    }
}

void SpectrumDisplayDialog::OptionMode_Click(int mode)
{
    m_w.DisplayMode = int16_t(mode);
    const bool abs = mode == 1;
    const QString pattern = abs ? QStringLiteral("0.000") : QStringLiteral("0.0");
    m_scaleTop->setText(FormatPattern(abs ? m_w.AbsTop : m_w.TransTop, pattern));
    m_scaleBottom->setText(FormatPattern(abs ? m_w.AbsBottom : m_w.TransBottom, pattern));
    m_scaleTop->setModified(false);
    m_scaleBottom->setModified(false);
    m_topUnit->setText(abs ? QStringLiteral("Abs") : QStringLiteral("%T"));
    m_bottomUnit->setText(m_topUnit->text());
}

// The box keeps the text as typed; the stored value is limited (a text that is no number
// stores the limit).
void SpectrumDisplayDialog::ScaleText_LostFocus(bool bottom)
{
    const bool abs = m_w.DisplayMode == 1;
    QLineEdit *box = bottom ? m_scaleBottom : m_scaleTop;
    double &target = bottom ? (abs ? m_w.AbsBottom : m_w.TransBottom) : (abs ? m_w.AbsTop : m_w.TransTop);
    target = bottom ? CheckScaleBottom(m_w.DisplayMode, box->text(), target)
                    : CheckScaleTop(m_w.DisplayMode, box->text(), target);
    box->setModified(false);
}

void SpectrumDisplayDialog::WLRangeText_LostFocus(bool start)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *box = start ? m_startWL : m_endWL;
    const WavelengthCheck check = CheckWavelength(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    (start ? m_w.StartWL : m_w.EndWL) = check.value;
    if (check.rewrite)
        box->setText(FormatPattern(check.value, QStringLiteral("0.0")));
    box->setModified(false);
}

void SpectrumDisplayDialog::PictureColor_Click(int swatch)
{
    const QColor chosen = m_main.commonDialog().color(this, RgbColor(colour(swatch)));
    if (!chosen.isValid())
        return;
    colour(swatch) = RgbValue(chosen);
    FillSwatch(swatch);
}

void SpectrumDisplayDialog::FillSwatch(int swatch)
{
    QPushButton *box = m_swatches[size_t(swatch)];
    box->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(RgbColor(colour(swatch)).name()));
}

int32_t &SpectrumDisplayDialog::colour(int swatch)
{
    switch (swatch) {
    case 0: return m_w.ResultColor;
    case 1: return m_w.ScaleColor;
    case 2: return m_w.MarkColor;
    case 3: return m_w.PeakColor;
    case 4: return m_w.ValleyColor;
    default: return m_w.CurveColor;
    }
}

bool &SpectrumDisplayDialog::flag(int check)
{
    switch (check) {
    case 0: return m_w.PeakEnable;
    case 1: return m_w.ValleyEnable;
    case 2: return m_w.PeakDetailEnable;
    case 3: return m_w.ValleyDetailEnable;
    case 4: return m_w.GridEnable;
    default: return m_w.DataTableEnable;
    }
}

// A box still being edited is taken first, as its losing the focus would take it.
void SpectrumDisplayDialog::OKCmd_Click()
{
    if (m_scaleTop->isModified())
        ScaleText_LostFocus(false);
    if (m_scaleBottom->isModified())
        ScaleText_LostFocus(true);
    if (m_startWL->isModified())
        WLRangeText_LostFocus(true);
    if (m_endWL->isModified())
        WLRangeText_LostFocus(false);
    m_exchange = m_w;
    accept();
}

} // namespace halvex
