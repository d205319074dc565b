/*
 * Builds the display options dialog in three columns, with a file row and OK/Cancel below, then
 * fills it from m_w, a copy of the exchange record. Check boxes and colour swatches reach m_w
 * fields through switchFields and colour. SpectrumOptionFrames holds the scale and wavelength
 * fields. OK merges the frames' fields into m_w and only then assigns m_w to the exchange record.
 * DialogSettings performs the same merge without committing it.
 */
#include "processing/SpectrumDisplayDialog.h"

#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "processing/DisplaySwitchFrames.h"
#include "processing/SpectrumOptionFrames.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace halvex {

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

    // The frames must exist before the columns are filled, because BuildRightColumns and Form_Load
    // both use them.
    m_frames = std::make_unique<SpectrumOptionFrames>(*this, m_main);
    left->addWidget(m_frames->scaleFrame);
    left->addWidget(m_frames->modeFrame);

    // The switch index constants pick check boxes out of m_checks, in the order given by
    // switchFields.
    m_checks = DisplaySwitchChecks(this, switchFields());
    left->addWidget(SwitchFrame(*this, "FrameGrid", 1207, {m_checks[GridSwitch]}));
    left->addStretch();
    BuildRightColumns(*middle, *right);

    auto *fileFrame = Named(new QGroupBox(ResString(1206)), "FrameFileSelect");
    auto *file = new QHBoxLayout(fileFrame);
    m_fileName = Named(new QLineEdit, "TextFileName");
    file->addWidget(Named(new QLabel(ResString(1175)), "LabelFile"));
    file->addWidget(m_fileName, 1);
    // This is set after BuildRightColumns has copied the colour frame's swatches in from index 0,
    // so index 5 ends up as this button. colour(5) ties it to the curve colour.
    file->addWidget(m_swatches[5] = ColorSwatch("PictureCurve"));
    whole->addWidget(fileFrame);

    // These are connected only after all six swatches are in place; clicking swatch i edits the
    // field that colour(i) returns.
    for (int i = 0; i < 6; ++i)
        connect(m_swatches[size_t(i)], &QPushButton::clicked, this, [this, i] { PictureColor_Click(i); });

    whole->addLayout(okCancelRow([this] { OKCmd_Click(); }));
    // Loading runs last, once every box, check and swatch exists.
    Form_Load(sourceFileName);
}

SpectrumDisplayDialog::~SpectrumDisplayDialog() = default;

SpectrumDisplaySettings SpectrumDisplayDialog::DialogSettings() const
{
    // Starts from m_w, which already holds the switches and colours, and lays over it the scale
    // fields the frames hold now.
    SpectrumDisplaySettings s = m_w;
    m_frames->fields().storeIn(s);
    return s;
}

// The wavelength and peak frames in the middle column, data table and colours on the right.
void SpectrumDisplayDialog::BuildRightColumns(QVBoxLayout &middle, QVBoxLayout &right)
{
    middle.addWidget(m_frames->wavelengthFrame);

    middle.addWidget(SwitchFrame(*this, "FramePeak", 1200,
                                 {m_checks[PeakSwitch], m_checks[ValleySwitch], m_checks[PeakDetailSwitch],
                                  m_checks[ValleyDetailSwitch]}));
    middle.addStretch();

    right.addWidget(SwitchFrame(*this, "FrameDataTable", 1208, {m_checks[DataTableSwitch]}));
    const DisplayColourFrame colours = BuildDisplayColourFrame(*this);
    // Copying starts at index 0, so the colour frame's swatches take the first slots of
    // m_swatches.
    std::copy(colours.swatches.begin(), colours.swatches.end(), m_swatches.begin());
    right.addWidget(colours.frame);
    right.addStretch();
}

// The working copy from the exchange record; a mode other than absorbance or %T opens as
// absorbance.
void SpectrumDisplayDialog::Form_Load(const QString &sourceFileName)
{
    m_fileName->setText(sourceFileName);
    // The frames' load shows any DisplayMode other than 1 as %T, and then fills the scale boxes
    // for that mode.
    m_frames->load(SpectrumScaleFields::Of(m_w));
    ShowDisplaySwitches(m_checks, switchFields());
    for (int i = 0; i < 6; ++i)
        FillSwatch(i);
}

void SpectrumDisplayDialog::PictureColor_Click(int swatch)
{
    // PickColour is given a reference to the field itself, and the swatch is repainted only when
    // it returns true.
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
    // Index 0 is the result colour, 1 the scale, 2 the mark, 3 the peak and 4 the valley. Any
    // other index, including 5, gives the curve colour.
    case 0: return m_w.ResultColor;
    case 1: return m_w.marks.ScaleColor;
    case 2: return m_w.marks.MarkColor;
    case 3: return m_w.marks.PeakColor;
    case 4: return m_w.marks.ValleyColor;
    default: return m_w.marks.CurveColor;
    }
}

std::array<bool *, kDisplaySwitchCount> SpectrumDisplayDialog::switchFields()
{
    // These are pointers into m_w. Their order decides which m_w field each switch index of
    // m_checks stands for.
    return {&m_w.marks.PeakEnable,         &m_w.marks.ValleyEnable, &m_w.marks.PeakDetailEnable,
            &m_w.marks.ValleyDetailEnable, &m_w.marks.GridEnable,   &m_w.DataTableEnable};
}

// A box still being edited is taken first, as its losing the focus would take it.
void SpectrumDisplayDialog::OKCmd_Click()
{
    const SpectrumScaleFields fields = m_frames->take();
    if (!m_frames->rangesRise(this))
        return;
    // m_exchange is assigned only after the checks pass, so Cancel or a failed check leaves the
    // caller's record as it was.
    fields.storeIn(m_w);
    m_exchange = m_w;
    accept();
}

} // namespace halvex
