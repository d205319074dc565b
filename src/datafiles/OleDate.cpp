/*
 * Converts between QDateTime and the day-count doubles data files store, counted from kEpoch.
 */
#include "datafiles/OleDate.h"

#include <cmath>

namespace halvex {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
// 1 January 100 and 31 December 9999, the span the format defines.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

} // namespace

double ToOleDate(const QDateTime &when)
{
    const double days = double(kEpoch.daysTo(when.date()));
    const double fraction = when.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the fraction is subtracted: 29 Dec 1899 06:00 gives -1 - 0.25 = -1.25,
    // which FromOleDate reads back as day -1 plus 0.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromOleDate(double days)
{
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1)
        return {};
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    int msecs = int(std::llround(fraction * kMsecsPerDay));
    qint64 dayCount = qint64(whole);
    // E.g. a fraction of 0.9999999999 rounds to 86400000 ms, one past the day's last, so it
    // carries to the next day's 00:00.
    if (msecs >= int(kMsecsPerDay)) { // rounds up to the next midnight
        msecs = 0;
        ++dayCount;
    }
    return QDateTime(kEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(msecs));
}

} // namespace halvex
