#pragma once

#include <QString>

class QLineEdit;

namespace halvex {

// A settings dialog's number box shows a value rounded to its pattern ("0.0", "0.000"); while
// its text is still the one the dialog put there, it stands for the exact value it was filled
// from, so that opening a dialog and pressing OK changes nothing. A box the user changed is read
// by its text.

// Shows `text` in the box and remembers `value` as what it stands for.
void FillNumberBox(QLineEdit *box, double value, const QString &text);

// True while the box shows the text it was last filled with: a check on leaving it then has
// nothing to take.
[[nodiscard]] bool NumberBoxUnchanged(const QLineEdit *box);

// The text to read the box by: the filled value's exact text while the box is unchanged, else
// the text it shows.
[[nodiscard]] QString NumberBoxText(const QLineEdit *box);

} // namespace halvex
