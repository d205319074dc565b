#pragma once

#include <QChar>
#include <QString>

class QDateTime;

namespace halvex {

// Numbers, signs and times as data files and exports write them, so that each keeps its value in
// the bytes of the user's code page: Latin digits, and only characters that the code page holds.

// The system's decimal separator where the user's code page holds it, else a point.
[[nodiscard]] QChar FileDecimalPoint();

// The multiplication sign of a formula: "×" where the user's code page holds it, else "x".
[[nodiscard]] QChar FileTimesSign();

// The date in the system's short form, `between`, and the system's clock time, in Latin digits;
// the locale's morning or afternoon word where the code page holds it, else "AM" or "PM";
// without the direction marks that the code page lacks (they only order the text on screen).
// A date whose other characters the code page lacks is written in the C locale's form instead
// ("7 Mar 2026"), and such a time (the words of a time format) in numbers alone, with the
// locale's hour cycle ("14:05:09", "2:05:09 PM": NumericClockFormat).
[[nodiscard]] QString FileDateTimeText(const QDateTime &when, const QString &between);

} // namespace halvex
