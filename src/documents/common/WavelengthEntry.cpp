/*
 * Lays out the shared wavelength entry in twips: a framed box inset 120 from the dialog's corner,
 * holding the label, the text box and the "nm" unit in one row.
 */
#include "documents/common/WavelengthEntry.h"

#include "documents/common/DialogParts.h"

#include <QLabel>
#include <QLineEdit>

namespace halvex {

WavelengthEntry BuildWavelengthEntry(QWidget *dialog, const char *frameName, const QString &frameTitle,
                                     const QString &labelText, int labelWidthTwips)
{
    // The frame leaves a 120 margin on each side of the entry's full width, so a 1000-twip label
    // gives 3700 - 240 = 3460.
    const int frameWidth = WavelengthEntryWidthTwips(labelWidthTwips) - 240;
    WavelengthEntry entry;
    QWidget *picture = FramedBox(dialog, frameTitle, frameName,
                                 {120, 120, frameWidth, kWavelengthEntryBottomTwips - 120}, "Picture1", 630);
    entry.label = new QLabel(labelText, picture);
    PlaceControl(entry.label, "WLLabel", {60, 120, labelWidthTwips, 390});
    entry.text = new QLineEdit(picture);
    // The text box starts 120 after the label, and the unit starts 90 after the text box's 1500
    // width: 120 + 1500 + 90 = 1710.
    PlaceControl(entry.text, "WLText", {labelWidthTwips + 120, 120, 1500, 390});
    auto *unit = new QLabel(QStringLiteral("nm"), picture);
    PlaceControl(unit, "Label2", {labelWidthTwips + 1710, 120, 450, 390});
    return entry;
}

} // namespace halvex
