/*
 * Builds the compare settings dialog and moves its values to and from the window. The constructor
 * lays out ten file rows with colour swatches, the shared mode, scale and wavelength frames, and
 * the colour, grid and data-table frames, then copies the window's record into m_w. Swatches and
 * check boxes edit m_w and m_dataTable directly. storeAccepted merges the accepted scale fields
 * and hands the record and flag back to the window.
 */
#include "processing/FrmWLSCompareConfig.h"

#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "processing/DisplaySwitchFrames.h"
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

// Wavelength-scan documents, and all files.
QString FileFilter()
{
    return QString::fromUtf8("波长扫描文档(*.wls)|*.wls|所有文件(*.*)|*.*");
}

} // namespace

FrmWLSCompareConfig::FrmWLSCompareConfig(DocumentHost &main, CompareConfigTarget *window)
    : ScanFilesDialog(main, window != nullptr, FileFilter())
    , m_window(window)
{
    setWindowTitle(QStringLiteral("Spectrum Compare Option"));
    BuildControls();
    // Form_Load reads through m_window, so it is skipped when no window was given; the base was
    // told the same through window != nullptr.
    if (m_window)
        Form_Load();
}

void FrmWLSCompareConfig::BuildControls()
{
    QGroupBox *files = fileSelectFrame(m_w.FileName.data(), kCompareSlots, [this](int k) {
        // Each row's swatch sits at its row index, is named PicColor0, PicColor1 and so on, and
        // passes that index on click, so row 3 edits CurveColor[3].
        QPushButton *swatch = m_swatches[size_t(k)] = ColorSwatch("PicColor");
        swatch->setObjectName(QStringLiteral("PicColor") + QString::number(k));
        connect(swatch, &QPushButton::clicked, this, [this, k] { PictureColor_Click(k); });
        return swatch;
    });
    static_cast<QGridLayout *>(files->layout())->setVerticalSpacing(2);

    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);

    auto *colours = Named(new QGroupBox(ResString(958), this), "FrameColor");
    auto *colourRow = new QHBoxLayout(colours);
    // The slot after the file rows holds the scale swatch, matching PictureColor_Click, which maps
    // index kCompareSlots to ScaleColor.
    m_swatches[kCompareSlots] = ColorSwatch("PictureScale");
    colourRow->addWidget(Named(new QLabel(ResString(960)), "LabelScaleColor"));
    colourRow->addWidget(m_swatches[kCompareSlots]);
    connect(m_swatches[kCompareSlots], &QPushButton::clicked, this, [this] { PictureColor_Click(kCompareSlots); });

    m_grid = CaptionCheck(959, "CheckGrid");
    connect(m_grid, &QCheckBox::toggled, this, [this](bool on) { m_w.GridEnable = on; });
    QGroupBox *grid = SwitchFrame(*this, "FrameGrid", 1207, {m_grid});
    m_table = CaptionCheck(1205, "CheckDataTable");
    // The data-table flag lives in m_dataTable, not m_w, and reaches the window through
    // setDataTableEnable.
    connect(m_table, &QCheckBox::toggled, this, [this](bool on) { m_dataTable = on; });
    QGroupBox *table = SwitchFrame(*this, "FrameDataTable", 1208, {m_table});

    QHBoxLayout *buttons = okCancelRow([this] { OKCmd_Click(); });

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
    showFileNames();
    for (int k = 0; k < kCompareSlots; ++k)
        PaintSwatch(m_swatches[size_t(k)], m_w.CurveColor[size_t(k)]);
    m_frames->load(SpectrumScaleFields::Of(m_w));
    PaintSwatch(m_swatches[kCompareSlots], m_w.ScaleColor);
    // Setting the boxes may fire toggled, which only writes back the value just read.
    m_grid->setChecked(m_w.GridEnable);
    m_dataTable = m_window->DataTableEnable();
    m_table->setChecked(m_dataTable);
}

void FrmWLSCompareConfig::PictureColor_Click(int index)
{
    // The colour is edited in place: index 2 picks CurveColor[2], index kCompareSlots picks
    // ScaleColor. The swatch is repainted only when PickColour reports a choice.
    int32_t &field = index < kCompareSlots ? m_w.CurveColor[size_t(index)] : m_w.ScaleColor;
    if (PickColour(m_main, this, field))
        PaintSwatch(m_swatches[size_t(index)], field);
}

void FrmWLSCompareConfig::storeAccepted(const SpectrumScaleFields &fields)
{
    // The accepted scale fields go into m_w first, so the record handed over carries them together
    // with the file names, colours and grid flag edited here.
    fields.storeIn(m_w);
    m_window->CompareSettingsCopy() = m_w;
    m_window->setDataTableEnable(m_dataTable);
}

} // namespace halvex
