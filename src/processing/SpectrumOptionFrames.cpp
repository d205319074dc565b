/*
 * Builds the display-mode, scale and wavelength group boxes that processing dialogs place in their
 * own layouts, and keeps their values in m_fields. load fills the boxes, and each edit is checked
 * and stored when its box finishes editing. take flushes boxes that are still modified, and
 * rangesRise then checks the wavelength pair and the scale pairs before the caller stores
 * anything. A mode change swaps the scale boxes between the absorbance pair and the %T pair of
 * m_fields, so both pairs survive a switch. ChooseScanFile is a separate helper for picking a
 * wavelength-scan file.
 */
#include "processing/SpectrumOptionFrames.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "datafiles/DataFileHeader.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/ScaleLimits.h"
#include "documents/common/SpectrumFiles.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace halvex {
namespace {

QGroupBox *Frame(QWidget &parent, const char *name, int caption)
{
    return Named(new QGroupBox(ResString(caption), &parent), name);
}

} // namespace

SpectrumOptionFrames::SpectrumOptionFrames(QWidget &dialog, DocumentHost &main)
    : m_main(main)
{
    modeFrame = Frame(dialog, "FrameDisplayMode", 1179);
    auto *modes = new QVBoxLayout(modeFrame);
    // The button group makes the two radio buttons exclusive. It is parented to the frame, so it
    // is deleted along with it.
    auto *group = new QButtonGroup(modeFrame);
    const std::array<const char *, 2> names = {"OptionAbs", "OptionTrans"};
    for (int i = 0; i < 2; ++i) {
        m_modes[size_t(i)] = Named(new QRadioButton(ResString(i == 0 ? 703 : 705)), names[size_t(i)]);
        group->addButton(m_modes[size_t(i)]);
        modes->addWidget(m_modes[size_t(i)]);
        // Button i reports mode i + 1, so absorbance is 1 and %T is 2, matching DisplayMode.
        QObject::connect(m_modes[size_t(i)], &QRadioButton::clicked, modeFrame, [this, i] { OptionMode_Click(i + 1); });
    }

    scaleFrame = Frame(dialog, "FrameScale", 1182);
    auto *scale = new QGridLayout(scaleFrame);
    m_scaleTop = Named(new QLineEdit, "ScaleTopText");
    m_scaleBottom = Named(new QLineEdit, "ScaleBottomText");
    m_topUnit = Named(new QLabel(QStringLiteral("Abs")), "ScaleTopUnitLabel");
    m_bottomUnit = Named(new QLabel(QStringLiteral("Abs")), "ScaleBottomUnitLabel");
    scale->addWidget(Named(new QLabel(ResString(1183)), "ScaleTopLabel"), 0, 0);
    scale->addWidget(m_scaleTop, 0, 1);
    scale->addWidget(m_topUnit, 0, 2);
    scale->addWidget(Named(new QLabel(ResString(1184)), "ScaleBottomLabel"), 1, 0);
    scale->addWidget(m_scaleBottom, 1, 1);
    scale->addWidget(m_bottomUnit, 1, 2);
    // The top and bottom boxes share one handler. The flag selects which field of the current mode
    // is updated.
    QObject::connect(m_scaleTop, &QLineEdit::editingFinished, scaleFrame, [this] { ScaleText_LostFocus(false); });
    QObject::connect(m_scaleBottom, &QLineEdit::editingFinished, scaleFrame, [this] { ScaleText_LostFocus(true); });

    wavelengthFrame = Frame(dialog, "FrameWavelength", 1185);
    auto *range = new QGridLayout(wavelengthFrame);
    m_startWL = Named(new QLineEdit, "StartWLText");
    m_endWL = Named(new QLineEdit, "EndWLText");
    range->addWidget(Named(new QLabel(ResString(1186)), "StartWLLabel"), 0, 0);
    range->addWidget(m_startWL, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("nm")), 0, 2);
    range->addWidget(Named(new QLabel(ResString(1187)), "EndWLLabel"), 1, 0);
    range->addWidget(m_endWL, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("nm")), 1, 2);
    QObject::connect(m_startWL, &QLineEdit::editingFinished, wavelengthFrame, [this] { WLRangeText_LostFocus(true); });
    QObject::connect(m_endWL, &QLineEdit::editingFinished, wavelengthFrame, [this] { WLRangeText_LostFocus(false); });
}

void SpectrumOptionFrames::load(const SpectrumScaleFields &fields)
{
    m_fields = fields;
    // Any DisplayMode other than 1, including 0, is shown as %T. OptionMode_Click then writes that
    // mode back into m_fields and fills the scale boxes.
    const int mode = fields.DisplayMode == 1 ? 1 : 2;
    m_modes[size_t(mode - 1)]->setChecked(true);
    OptionMode_Click(mode);
    // Wavelengths are shown with one decimal place.
    FillNumberBox(m_startWL, fields.StartWL, FormatPattern(fields.StartWL, QStringLiteral("0.0")));
    FillNumberBox(m_endWL, fields.EndWL, FormatPattern(fields.EndWL, QStringLiteral("0.0")));
}

// A box still being edited is taken first, as its losing the focus would take it; nothing
// else is checked.
SpectrumScaleFields SpectrumOptionFrames::take()
{
    // A box not modified since it was filled is skipped, so an untouched box never rewrites its
    // stored value.
    if (m_scaleTop->isModified())
        ScaleText_LostFocus(false);
    if (m_scaleBottom->isModified())
        ScaleText_LostFocus(true);
    if (m_startWL->isModified())
        WLRangeText_LostFocus(true);
    if (m_endWL->isModified())
        WLRangeText_LostFocus(false);
    return m_fields;
}

// Both scales are written, so both are checked, the shown one first; a scale of the mode not
// shown that fails is shown in its mode, so that its message points at boxes holding it.
bool SpectrumOptionFrames::rangesRise(QWidget *dialog)
{
    const SpectrumScaleFields &f = m_fields;
    // The wavelength pair is checked first, and a failure is reported against the end box.
    if (!CheckRisingPairs(m_main, dialog, {{f.StartWL, f.EndWL, m_endWL, kWavelengthErrorText}}))
        return false;
    const int shown = f.DisplayMode;
    // 3 - shown gives the other mode; for example, shown 2 gives 1. Both pairs are tried, the
    // shown one first. Only the first pair that does not rise reaches CheckRisingPairs; if both
    // pairs rise, true is returned without calling it.
    for (const int mode : {shown, 3 - shown}) {
        const double bottom = mode == 1 ? f.AbsBottom : f.TransBottom;
        const double top = mode == 1 ? f.AbsTop : f.TransTop;
        if (top > bottom) // also false for a NaN end
            continue;
        if (mode != shown) {
            // This also sets m_fields.DisplayMode to the failing mode, and that mode stays after
            // the message.
            m_modes[size_t(mode - 1)]->setChecked(true);
            OptionMode_Click(mode);
        }
        // The pair is passed as bottom then top, with the top box as the one the message points
        // at.
        return CheckRisingPairs(m_main, dialog, {{bottom, top, m_scaleTop, kScaleTopErrorText}});
    }
    return true;
}

void SpectrumOptionFrames::OptionMode_Click(int mode)
{
    // The mode is stored first, so a later ScaleText_LostFocus writes into this mode's pair.
    m_fields.DisplayMode = int16_t(mode);
    const bool abs = mode == 1;
    const QString format = abs ? QStringLiteral("0.000") : QStringLiteral("0.0");
    const double top = abs ? m_fields.AbsTop : m_fields.TransTop;
    const double bottom = abs ? m_fields.AbsBottom : m_fields.TransBottom;
    FillNumberBox(m_scaleTop, top, FormatPattern(top, format));
    FillNumberBox(m_scaleBottom, bottom, FormatPattern(bottom, format));
    // Clearing the flags after filling means take treats the text the program wrote as unedited.
    m_scaleTop->setModified(false);
    m_scaleBottom->setModified(false);
    m_topUnit->setText(abs ? QStringLiteral("Abs") : QStringLiteral("%T"));
    m_bottomUnit->setText(m_topUnit->text());
}

// Only the stored value is limited; the box keeps the text as typed. A box as it was filled
// leaves the stored value exact.
void SpectrumOptionFrames::ScaleText_LostFocus(bool bottom)
{
    if (NumberBoxUnchanged(bottom ? m_scaleBottom : m_scaleTop))
        return;
    const int mode = m_fields.DisplayMode;
    // The field is chosen by the mode at the time of the edit, so an edit always lands in the pair
    // the boxes show.
    double &field = mode == 1 ? (bottom ? m_fields.AbsBottom : m_fields.AbsTop)
                              : (bottom ? m_fields.TransBottom : m_fields.TransTop);
    // The old value goes to the check together with the text, and whatever the check returns
    // replaces the field.
    field = bottom ? CheckScaleBottom(mode, m_scaleBottom->text(), field) : CheckScaleTop(mode, m_scaleTop->text(), field);
    (bottom ? m_scaleBottom : m_scaleTop)->setModified(false);
}

void SpectrumOptionFrames::WLRangeText_LostFocus(bool start)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *box = start ? m_startWL : m_endWL;
    if (NumberBoxUnchanged(box))
        return;
    // The text is checked against the instrument's wavelength limits. The returned value is always
    // stored, and the box is rewritten with one decimal only when rewrite is set.
    const WavelengthCheck check = CheckWavelength(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    (start ? m_fields.StartWL : m_fields.EndWL) = check.value;
    if (check.rewrite)
        box->setText(FormatPattern(check.value, QStringLiteral("0.0")));
    box->setModified(false);
}

QString ChooseScanFile(DocumentHost &main, QWidget *parent, const QString &filter)
{
    // The last stored scan-file path is proposed. If there is none, a default file name in the
    // executable's folder is used instead.
    QString proposed = main.settings().read(WlsFilePathKey);
    if (proposed.isEmpty())
        proposed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("WaveLength.wls"));
    const QString path = main.commonDialog().openFileName(parent, QString(), filter, proposed);
    int32_t fileType = 0;
    // A cancelled dialog, a missing file, a failed header read or any header type other than 3 all
    // give an empty string. CmdOpen_Click takes an empty string as no choice.
    if (path.isEmpty() || !QFileInfo::exists(path) || !CheckFileHeader(path, fileType) || fileType != 3)
        return QString();
    return path;
}

} // namespace halvex
