#pragma once

#include <QChar>
#include <QString>

class QDateTime;

namespace halvex {

// Numbers and times as data files and text exports write them, so that each keeps its value in
// the bytes of the user's code page: Latin digits, and a decimal separator that the code page holds.

// The system's decimal separator where the user's code page holds it, else a point.
[[nodiscard]] QChar FileDecimalPoint();

// The date in the system's short form, `between`, and the system's clock time, in Latin digits;
// the locale's morning or afternoon word where the code page holds it, else "AM" or "PM";
// without the direction marks that the code page lacks (they only order the text on screen).
[[nodiscard]] QString FileDateTimeText(const QDateTime &when, const QString &between);

} // namespace halvex
