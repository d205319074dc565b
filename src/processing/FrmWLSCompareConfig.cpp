#include "processing/FrmWLSCompareConfig.h"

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

template <typename W>
W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Wavelength-scan documents, and all files.
QString FileFilter()
{
    return QString::fromUtf8("波长扫描文档(*.wls)|*.wls|所有文件(*.*)|*.*");
}

} // namespace

FrmWLSCompareConfig::FrmWLSCompareConfig(DocumentHost &main, CompareConfigTarget *window)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
    , m_window(window)
{
    setWindowTitle(QStringLiteral("Spectrum Compare Option"));
    BuildControls();
    if (m_window)
        Form_Load();
}

FrmWLSCompareConfig::~FrmWLSCompareConfig() = default;

int FrmWLSCompareConfig::exec()
{
    if (!m_window)
        return Rejected;
    return ShellDialog::exec();
}

void FrmWLSCompareConfig::BuildControls()
{
    auto *files = Named(new QGroupBox(ResString(1206), this), QStringLiteral("FrameFileSelect"));
    auto *rows = new QGridLayout(files);
    rows->setVerticalSpacing(2);
    for (int k = 0; k < kCompareSlots; ++k) {
        const QString index = QString::number(k);
        m_fileNames[size_t(k)] = Named(new QLineEdit, QStringLiteral("TextFileName") + index);
        m_fileNames[size_t(k)]->setMinimumWidth(320);
        m_swatches[size_t(k)] = ColorSwatch("PicColor");
        m_swatches[size_t(k)]->setObjectName(QStringLiteral("PicColor") + index);
        auto *open = Named(new QPushButton(ResString(915)), QStringLiteral("CmdOpen") + index);
        open->setAutoDefault(false);
        rows->addWidget(new QLabel(QStringLiteral("%1.").arg(k + 1)), k, 0);
        rows->addWidget(m_fileNames[size_t(k)], k, 1);
        rows->addWidget(m_swatches[size_t(k)], k, 2);
        rows->addWidget(open, k, 3);
        connect(m_fileNames[size_t(k)], &QLineEdit::editingFinished, this,
                [this, k] { m_w.FileName[size_t(k)] = m_fileNames[size_t(k)]->text(); });
        connect(open, &QPushButton::clicked, this, [this, k] { CmdOpen_Click(k); });
        connect(m_swatches[size_t(k)], &QPushButton::clicked, this, [this, k] { PictureColor_Click(k); });
    }

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);

    auto *colours = Named(new QGroupBox(ResString(958), this), QStringLiteral("FrameColor"));
    auto *colourRow = new QHBoxLayout(colours);
    m_swatches[kCompareSlots] = ColorSwatch("PictureScale");
    colourRow->addWidget(Named(new QLabel(ResString(960)), QStringLiteral("LabelScaleColor")));
    colourRow->addWidget(m_swatches[kCompareSlots]);
    connect(m_swatches[kCompareSlots], &QPushButton::clicked, this, [this] { PictureColor_Click(kCompareSlots); });

    auto *grid = Named(new QGroupBox(ResString(1207), this), QStringLiteral("FrameGrid"));
    m_grid = Named(new QCheckBox(ResString(959)), QStringLiteral("CheckGrid"));
    (new QVBoxLayout(grid))->addWidget(m_grid);
    connect(m_grid, &QCheckBox::toggled, this, [this](bool on) { m_w.GridEnable = on; });
    auto *table = Named(new QGroupBox(ResString(1208), this), QStringLiteral("FrameDataTable"));
    m_table = Named(new QCheckBox(ResString(1205)), QStringLiteral("CheckDataTable"));
    (new QVBoxLayout(table))->addWidget(m_table);
    connect(m_table, &QCheckBox::toggled, this, [this](bool on) { m_dataTable = on; });

    auto *okCmd = Named(new QPushButton(ResString(712)), QStringLiteral("OKCmd"));
    auto *cancelCmd = Named(new QPushButton(ResString(713)), QStringLiteral("CancelCmd"));
    setDefaultButton(okCmd);
    connect(okCmd, &QPushButton::clicked, this, &FrmWLSCompareConfig::OKCmd_Click);
    connect(cancelCmd, &QPushButton::clicked, this, &FrmWLSCompareConfig::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okCmd);
    buttons->addWidget(cancelCmd);

    // The file rows on the left, the display frames in a column on the right.
    auto *right = new QVBoxLayout;
    for (QWidget *frame : {static_cast<QWidget *>(m_frames->modeFrame), static_cast<QWidget *>(m_frames->scaleFrame),
                           static_cast<QWidget *>(m_frames->wavelengthFrame), static_cast<QWidget *>(colours),
                           static_cast<QWidget *>(grid), static_cast<QWidget *>(table)})
        right->addWidget(frame);
    right->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(files, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
}

void FrmWLSCompareConfig::Form_Load()
{
    m_w = m_window->CompareSettingsCopy();
    for (int k = 0; k < kCompareSlots; ++k) {
        m_fileNames[size_t(k)]->setText(m_w.FileName[size_t(k)]);
        PaintSwatch(m_swatches[size_t(k)], m_w.CurveColor[size_t(k)]);
    }
    m_frames->load(SpectrumScaleFields::Of(m_w));
    PaintSwatch(m_swatches[kCompareSlots], m_w.ScaleColor);
    m_grid->setChecked(m_w.GridEnable);
    m_dataTable = m_window->DataTableEnable();
    m_table->setChecked(m_dataTable);
}

void FrmWLSCompareConfig::PictureColor_Click(int index)
{
    int32_t &field = index < kCompareSlots ? m_w.CurveColor[size_t(index)] : m_w.ScaleColor;
    if (PickColour(m_main, this, field))
        PaintSwatch(m_swatches[size_t(index)], field);
}

// Under either filter only a wavelength-scan file is taken; anything else leaves the row.
void FrmWLSCompareConfig::CmdOpen_Click(int index)
{
    const QString path = ChooseScanFile(m_main, this, FileFilter());
    if (path.isEmpty())
        return;
    m_fileNames[size_t(index)]->setText(path);
    m_w.FileName[size_t(index)] = path;
}

void FrmWLSCompareConfig::OKCmd_Click()
{
    for (int k = 0; k < kCompareSlots; ++k)
        m_w.FileName[size_t(k)] = m_fileNames[size_t(k)]->text();
    const SpectrumScaleFields fields = m_frames->take();
    if (!m_frames->rangesRise(this))
        return;
    fields.storeIn(m_w);
    m_window->CompareSettingsCopy() = m_w;
    m_window->setDataTableEnable(m_dataTable);
    accept();
}

} // namespace halvex
