/*
 * Checks the text of a scale or wavelength box. The text is read as a finite number and clamped to
 * the display mode's limits or the instrument's range. For a mode that must hold whole numbers,
 * the value is then rounded. A text that cannot be read falls back to a limit, never to the
 * current value.
 */
#include "documents/common/ScaleLimits.h"

#include "app/NumberText.h"
#include "documents/common/DisplayModes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace halvex {
namespace {

std::optional<double> FiniteNumber(const QString &text)
{
    const std::optional<double> v = ParseReal(text);
    // Infinities and NaN count as not a number, so they fall back to the limit like any unreadable
    // text.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// A number within the limit, as the working value takes it.
double Accept(const ScaleLimit &limit, double number, double current)
{
    if (!limit.whole)
        return number;
    const double r = std::nearbyint(number); // the default rounding mode: halves to even
    // Example: 3e9 rounds to itself, which is beyond int32's 2147483647, so the current value is
    // kept.
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return current;
    return r;
}

} // namespace

ScaleLimit ScaleLimitOf(int displayMode)
{
    const DisplayMode &mode = DisplayModeOrFirst(SpectrumDisplayModes(), displayMode);
    // A mode without a format string is the one taken as whole-numbered.
    return {mode.lowLimit, mode.highLimit, mode.format == nullptr};
}

double CheckScaleBottom(int displayMode, const QString &text, double current)
{
    const ScaleLimit limit = ScaleLimitOf(displayMode);
    const std::optional<double> v = FiniteNumber(text);
    if (!v || *v < limit.lower)
        return limit.lower;
    return Accept(limit, *v, current);
}

double CheckScaleTop(int displayMode, const QString &text, double current)
{
    const ScaleLimit limit = ScaleLimitOf(displayMode);
    const std::optional<double> v = FiniteNumber(text);
    if (!v || *v > limit.upper)
        return limit.upper;
    return Accept(limit, *v, current);
}

WavelengthCheck CheckWavelength(const QString &text, double minWL, double maxWL)
{
    const std::optional<double> v = FiniteNumber(text);
    if (!v || *v < minWL)
        return {minWL, true};
    if (*v > maxWL)
        return {maxWL, true};
    return {*v, false};
}

} // namespace halvex
