#pragma once

#include <QDateTime>

namespace halvex {

// Dates in data files: days since 30 December 1899 00:00 as a double, the fraction being the
// time of day (before that day the whole part counts back and the fraction still runs forward).
// Local date and time, no time zone.
[[nodiscard]] double ToOleDate(const QDateTime &when);
// An invalid QDateTime for a value that is not finite or lies beyond years 100..9999.
[[nodiscard]] QDateTime FromOleDate(double days);

} // namespace halvex
