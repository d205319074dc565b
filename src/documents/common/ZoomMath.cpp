/*
 * Computes axis ranges for zooming: a range widened outward to tick multiples, a rubber-band
 * rectangle clamped and ordered, and that rectangle turned into new displayed ranges through the
 * plot mapping. The rectangle is expected to pass through ClampAndOrder before
 * RangesFromRectangle. RangesFromRectangle rounds each end through its display pattern and refuses
 * any span below the rules' minimums.
 */
#include "documents/common/ZoomMath.h"

#include "app/NumberText.h"

#include <cmath>

#include <algorithm>
#include <utility>

namespace halvex {

AxisRange WidenToTicks(const TickLadder &ladder, AxisRange range, double lowLimit, double highLimit)
{
    TickSet u;
    // Returns the range unchanged when it cannot be put into whole tick units or the step is not
    // positive; this also keeps the remainders below from dividing by zero.
    if (!ToTickUnits(ladder, LadderStep(ladder, range.high - range.low), range.low, range.high, u) || u.stepUnits <= 0)
        return range;
    const int64_t s = u.stepUnits, t = u.topUnits, b = u.bottomUnits;
    AxisRange out;
    // With a step s = 5 units and a top t = 12, the new top is 12 + 5 - 2 = 15; with t = 10 it is
    // also 15, a full step up.
    out.high = u.value(t + s - t % s);
    out.low = u.value(b - (b % s + s));
    if (out.high > highLimit)
        out.high = highLimit;
    if (out.low < lowLimit)
        out.low = lowLimit;
    return out;
}

ZoomRect ClampAndOrder(ZoomRect r, double left, double top, double right, double bottom)
{
    // The max keeps the upper bound at least left, so std::clamp never gets bounds in the wrong
    // order; with right < left every x becomes left.
    auto clampX = [&](double x) { return std::clamp(x, left, std::max(left, right)); };
    auto clampY = [&](double y) { return std::clamp(y, top, std::max(top, bottom)); };
    r.x1 = clampX(r.x1);
    r.x2 = clampX(r.x2);
    r.y1 = clampY(r.y1);
    r.y2 = clampY(r.y2);
    if (r.x1 > r.x2)
        std::swap(r.x1, r.x2);
    if (r.y1 > r.y2)
        std::swap(r.y1, r.y2);
    return r;
}

namespace {

// Rounds a value as the display would show it, by formatting it through the pattern and parsing
// the text back, so zoomed limits equal the shown numbers. A non-finite value or unparsable text
// refuses.
bool RoundThrough(double value, const QString &pattern, double &out)
{
    if (!std::isfinite(value))
        return false;
    if (pattern.isEmpty()) {
        out = std::nearbyint(value); // halves to even, also past 64-bit whole numbers
        return true;
    }
    const std::optional<double> parsed = ParseReal(FormatPattern(value, pattern).trimmed());
    if (!parsed)
        return false;
    out = *parsed;
    return true;
}

} // namespace

ZoomedRanges RangesFromRectangle(const PlotMapping &mapping, const ZoomRect &r, const RubberBandRules &rules)
{
    ZoomedRanges z;
    double x1 = 0, x2 = 0;
    // With the pattern "0.0" and a minimum of 0.5, the ends 400.04 and 400.46 round to 400.0 and
    // 400.5, a span of 0.5, which is accepted.
    if (!RoundThrough(mapping.twipsToX(r.x1), rules.xPattern, x1) || !RoundThrough(mapping.twipsToX(r.x2), rules.xPattern, x2)
        || x2 - x1 < rules.minXSpan)
        return z;
    // Starts from the mapping's current value range, so a mode that does not zoom values keeps it.
    z.valueTop = mapping.valueTop;
    z.valueBottom = mapping.valueBottom;
    if (rules.zoomValues) {
        double t = 0, b = 0;
        // t comes from y1, the upper edge, so t - b is positive for an ordered rectangle.
        if (!RoundThrough(mapping.twipsToValue(r.y1), rules.valuePattern, t)
            || !RoundThrough(mapping.twipsToValue(r.y2), rules.valuePattern, b) || t - b < rules.minValueSpan)
            return z;
        z.valueTop = t;
        z.valueBottom = b;
    }
    z.xStart = x1;
    z.xEnd = x2;
    // Set only after every check passes, so a refused zoom returns accepted as false.
    z.accepted = true;
    return z;
}

} // namespace halvex
