#pragma once

#include <QString>

class QLocale;
class QTime;

namespace halvex {

// The locale's long time format made a whole clock time: hours, minutes and seconds, with the
// morning or afternoon word where the locale writes one, and without the time zone (with the
// brackets or separator that held it). A day-period field that Qt cannot fill (CLDR "B")
// becomes the locale's AM/PM word.
[[nodiscard]] QString ClockTimeFormat(const QLocale &locale);

// The locale's clock time in numbers alone: "h:mm:ss AP" where the locale counts the hours to 12,
// else "HH:mm:ss".
[[nodiscard]] QString NumericClockFormat(const QLocale &locale);

// A time written with ClockTimeFormat.
[[nodiscard]] QString LocaleTimeText(const QTime &time, const QLocale &locale);

// The locale's date separator: what stands between the first two fields of its short date
// format, without direction marks and blanks around it ("." for "dd.MM.yy", "." for
// "yyyy. MM. dd."). "/" where only blanks part the fields ("d MMM yyyy").
[[nodiscard]] QString DateSeparator(const QLocale &locale);

} // namespace halvex
