/*
 * Derives baseline point counts from the wavelength limits: one count for writing PointCount, a
 * stricter one for reading records back.
 */
#include "datafiles/BslFile.h"

#include "app/NumberText.h"

#include <cmath>

namespace halvex {

namespace {

// Whole numbers beyond this cannot be point counts; keeps the rounding inside 64 bits.
constexpr double kCountLimit = 1e12;

bool IsCountable(double value)
{
    return std::isfinite(value) && std::fabs(value) < kCountLimit;
}

} // namespace

std::optional<int64_t> BslPointCount(double maxWL, double minWL)
{
    if (!IsCountable(maxWL) || !IsCountable(minWL))
        return std::nullopt;
    // Each limit is rounded first: 900.5 and 190.5 give 900 - 190 + 1 = 711.
    const int64_t count = RoundHalfEven(maxWL) - RoundHalfEven(minWL) + 1;
    if (count < INT32_MIN || count > INT32_MAX)
        return std::nullopt;
    return count;
}

std::optional<int64_t> BslReadPointCount(double maxWL, double minWL)
{
    const double span = maxWL - minWL;
    if (!IsCountable(span))
        return std::nullopt;
    // Only the span is rounded here: a span of 1.5 gives 2, so 3 points.
    const int64_t count = RoundHalfEven(span) + 1;
    if (count < 1 || count > kBslMaxPoints)
        return std::nullopt;
    return count;
}

} // namespace halvex
