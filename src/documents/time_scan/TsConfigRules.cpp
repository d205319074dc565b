/*
 * Turns the time-scan settings dialog's box texts into values. Each focus-loss check parses its
 * box and returns the value the box should show, with a flag that asks for the check's message.
 * The start and end checks both go through TimePlanError, so neither accepts a plan whose end does
 * not rise above its start. ReadSecondsBox and ReadRealBox are the looser reads OK uses: a strict
 * parse first, then the leading number.
 */
#include "documents/time_scan/TsConfigRules.h"

#include "app/NumberText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace halvex {
namespace {

constexpr int32_t kLatestStart = 10000;
constexpr double kDefaultWorkWL = 546.0;
constexpr int kEndTimeError = 1004;

// The whole text must parse as an integer within int32's range; any other text gives no value, and
// the checks treat that as not a number.
std::optional<int64_t> WholeSeconds(const QString &text)
{
    return ParseWhole(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

} // namespace

int TimePlanError(double startSecond, double endSecond)
{
    return endSecond > startSecond ? 0 : kEndTimeError; // also refused: a NaN end
}

TsBoxCheck CheckStartTime(const QString &startText, const QString &endText)
{
    const std::optional<int64_t> start = WholeSeconds(startText);
    const std::optional<int64_t> end = WholeSeconds(endText);
    // For example, start "20" with end "10" gives {0, true}, start "10001" is refused whatever the
    // end, and an end that does not parse leaves only the start's own limits to check.
    if (!start || *start > kLatestStart || (end && TimePlanError(double(*start), double(*end))))
        return {0, true};
    return {double(*start), false};
}

TsBoxCheck CheckEndTime(const QString &startText, const QString &endText)
{
    const std::optional<int64_t> start = WholeSeconds(startText);
    const std::optional<int64_t> end = WholeSeconds(endText);
    // A zero end is refused even above a negative start, so start "-5" with end "0" still gives
    // {0, true}.
    if (!end || *end == 0 || (start && TimePlanError(double(*start), double(*end))))
        return {0, true};
    return {double(*end), false};
}

TsBoxCheck CheckWorkWavelength(const QString &text, double minWL, double maxWL)
{
    const std::optional<double> wl = ParseReal(text);
    // The range test is negated so that a NaN would also fall into the refused branch, since every
    // comparison with it is false.
    if (!wl || !(*wl >= minWL && *wl <= maxWL))
        return {kDefaultWorkWL, true};
    return {*wl, false};
}

int32_t ReadSecondsBox(const QString &text, int32_t current)
{
    const double v = ReadRealBox(text);
    const double whole = std::nearbyint(v); // the default rounding mode: halves to even
    // The negated test also sends NaN and infinities back to `current`; for example 2147483648
    // keeps `current`, while 2.5 becomes 2.
    if (!(whole >= double(std::numeric_limits<int32_t>::min()) && whole <= double(std::numeric_limits<int32_t>::max())))
        return current;
    return int32_t(whole);
}

double ReadRealBox(const QString &text)
{
    const std::optional<double> v = ParseReal(text);
    // The leading-number parse decides only when the whole text is not a number.
    return v ? *v : ParseLeadingReal(text);
}

} // namespace halvex
