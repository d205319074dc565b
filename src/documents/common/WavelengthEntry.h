#pragma once

#include "documents/common/DialogParts.h"

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace halvex {

// The framed wavelength entry of the set-wavelength, lamp-switch and photometry settings dialogs: a
// frame, a plain box behind the entry, a label, the text box `WLText` and "nm". The parts a dialog reads:
struct WavelengthEntry {
    QLabel *label = nullptr;
    QLineEdit *text = nullptr;
};

// Builds the entry on `dialog` at the dialog's top left; the label is `labelWidthTwips` wide.
[[nodiscard]] WavelengthEntry BuildWavelengthEntry(QWidget *dialog, const char *frameName, const QString &frameTitle,
                                                   const QString &labelText, int labelWidthTwips);

// Height of the entry's frame, its top and left margin included (twips).
constexpr int kWavelengthEntryBottomTwips = 1260;

// Width of the entry's frame, its left and right margin included, for a label width (twips).
[[nodiscard]] constexpr int WavelengthEntryWidthTwips(int labelWidthTwips)
{
    return labelWidthTwips + 2700;
}

// The row of buttons under the entry (twips): each button's width, the place of the button whose
// left edge is at `left`, and the height of the dialog, which ends below the row.
constexpr int kWavelengthEntryButtonWidthTwips = 1215;
[[nodiscard]] constexpr TwipsRect WavelengthEntryButton(int left)
{
    return {left, kWavelengthEntryBottomTwips + 120, kWavelengthEntryButtonWidthTwips, 405};
}
constexpr int kWavelengthEntryDialogHeightTwips = kWavelengthEntryBottomTwips + 120 + 405 + 150;

} // namespace halvex
