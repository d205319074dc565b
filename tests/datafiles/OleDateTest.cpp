/*
 * Checks conversion in both directions between QDateTime and a floating day count, where the whole
 * part counts days from the first case's date and the fraction gives the time of day. Also checks
 * that non-finite or out-of-range counts give an invalid QDateTime, that rounding near midnight
 * carries into the next day, and the photometry version and test-time texts.
 */
#include "datafiles/BasicFile.h"
#include "datafiles/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

TEST(OleDate, ConvertsBothWays)
{
    struct Case {
        QDateTime when;
        double days;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25}, // whole part back, fraction forward
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 36526.0},
        {QDateTime(QDate(2026, 12, 12), QTime(18, 0)), 46368.75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_DOUBLE_EQ(ToOleDate(c.when), c.days);
        EXPECT_EQ(FromOleDate(c.days), c.when);
    }
}

TEST(OleDate, RefusesValuesOutsideTheCalendar)
{
    EXPECT_FALSE(FromOleDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(FromOleDate(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_FALSE(FromOleDate(1e300).isValid());
    EXPECT_FALSE(FromOleDate(-1e9).isValid());
    EXPECT_TRUE(FromOleDate(2958465.5).isValid()); // 31 December 9999, noon
}

TEST(OleDate, TimeRoundingUpCarriesToTheNextDay)
{
    // 0.9999999999 of a day lies within a fraction of a millisecond of midnight, so the time
    // rounds up to the next day's midnight.
    EXPECT_EQ(FromOleDate(36526.9999999999), QDateTime(QDate(2000, 1, 2), QTime(0, 0)));
}

TEST(PhotometryTexts, VersionIsMajorThenMinor)
{
    EXPECT_EQ(BasicSoftwareVersionText(), QStringLiteral("162"));
    const QString stamp = BasicTestTimeText(QDateTime(QDate(2026, 12, 12), QTime(15, 47, 11)));
    // Only the double blank and the minutes are checked, not the whole text.
    EXPECT_TRUE(stamp.contains(QStringLiteral("  ")));
    EXPECT_TRUE(stamp.contains(QStringLiteral("47")));
}

} // namespace
} // namespace halvex
