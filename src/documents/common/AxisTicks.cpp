#include "documents/common/AxisTicks.h"

#include "app/NumberText.h"

#include <algorithm>
#include <cmath>

namespace halvex {

const TickLadder &AbsorbanceLadder()
{
    static const TickLadder ladder{{2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01},
                                   {0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001},
                                   10000};
    return ladder;
}

const TickLadder &TransmittanceLadder()
{
    static const TickLadder ladder{{100, 50, 20, 10, 5, 2, 1}, {20, 10, 5, 2, 1, 0.5, 0.2, 0.1}, 10};
    return ladder;
}

const TickLadder &EnergyLadder()
{
    static const TickLadder ladder{{50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100},
                                   {10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10},
                                   1};
    return ladder;
}

const TickLadder &WavelengthLadder()
{
    static const TickLadder ladder{{500, 200, 100, 50, 20, 10, 5, 2, 1},
                                   {100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1},
                                   10};
    return ladder;
}

const TickLadder &ProcessedWavelengthLadder()
{
    static const TickLadder ladder{{600, 200, 50, 20, 10}, {100, 50, 10, 5, 2, 1}, 10};
    return ladder;
}

// Ten steps of 60000 s at most, then 1, 2 or 5 times a power of ten of seconds: 3.2 to 8 steps,
// few enough for their long labels.
const TickLadder &TimeLadder()
{
    static const TickLadder ladder{{300000, 100000, 60000, 30000, 10000, 6000, 3000, 1000, 600, 300, 100, 60, 30, 10, 6, 3, 1},
                                   {60000, 30000, 10000, 6000, 3000, 1000, 600, 300, 100, 60, 30, 10, 6, 3, 1, 0.6, 0.3, 0.1},
                                   10, 600000, 8};
    return ladder;
}

namespace {

// The least of 1, 2 and 5 times a power of ten that a finite positive range holds no more than
// `count` times.
double RoundStep(double range, int count)
{
    // Start a decade below the estimate, so that its rounding cannot skip the step.
    double decade = std::pow(10.0, std::floor(std::log10(range / count)) - 1);
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0})
            if (range <= factor * decade * count)
                return factor * decade;
        decade *= 10;
    }
}

} // namespace

double LadderStep(const TickLadder &ladder, double range)
{
    if (ladder.openSteps > 0 && !(range <= ladder.openAbove))
        return std::isfinite(range) ? RoundStep(range, ladder.openSteps) : range;
    for (size_t i = 0; i < ladder.thresholds.size(); ++i) {
        if (range > ladder.thresholds[i])
            return ladder.steps[i];
    }
    return ladder.steps.back();
}

bool ToScaleUnits(double value, int64_t scale, int64_t &units)
{
    const double scaled = value * double(scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return false;
    units = RoundHalfEven(scaled);
    return true;
}

double AxisValue(double min, double max, int parts, double scale)
{
    // Beyond 2^53 a double holds whole numbers only: rounding there changes nothing.
    constexpr double kExactWhole = 9007199254740992.0;
    const double lo = std::nearbyint(min * scale), hi = std::nearbyint(max * scale);
    if (std::fabs(lo) < kExactWhole && std::fabs(hi) < kExactWhole)
        return std::nearbyint((hi - lo) * parts / 10 + lo) / scale;
    const double t = parts / 10.0, span = max - min;
    if (std::isfinite(span))
        return min + span * t;
    // A span past the largest double lies between limits of opposite signs: each is scaled on
    // its own, and their sum stays within them.
    return min * (1 - t) + max * t;
}

int64_t LabelStride(double stepLength, double labelLength)
{
    if (!std::isfinite(stepLength) || !std::isfinite(labelLength) || !(stepLength > 0))
        return 0;
    constexpr int64_t kLargestStride = int64_t(1) << 50;
    for (int64_t decade = 1; decade <= kLargestStride; decade *= 10)
        for (const int64_t factor : {1, 2, 5})
            if (double(decade * factor) * stepLength >= labelLength)
                return decade * factor;
    return 0;
}

bool PastLadderTable(const TickLadder &ladder, double range)
{
    return ladder.openSteps > 0 && range > ladder.openAbove && std::isfinite(range);
}

double NextRoundStep(double step)
{
    const double decade = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = step / decade;
    return factor < 1.5 ? 2 * decade : factor < 3.5 ? 5 * decade : 10 * decade;
}

double CoarserStep(const TickLadder &ladder, double range, double step)
{
    if (!PastLadderTable(ladder, range) || !(step > 0))
        return 0;
    const double next = NextRoundStep(step);
    return range >= 3 * next ? next : 0;
}

bool ToTickUnits(const TickLadder &ladder, double step, double low, double high, TickSet &set)
{
    set.divisor = ladder.scale;
    set.multiplier = 1;
    if (ToScaleUnits(step, ladder.scale, set.stepUnits) && ToScaleUnits(low, ladder.scale, set.bottomUnits)
        && ToScaleUnits(high, ladder.scale, set.topUnits))
        return true;
    // Too large for scale units: whole powers of ten of the axis unit, the finest that holds
    // both ends within the whole numbers a double keeps exactly.
    const double largest = std::max(std::fabs(low), std::fabs(high));
    if (!std::isfinite(step) || !std::isfinite(largest))
        return false;
    set.divisor = 1;
    set.multiplier = std::pow(10.0, std::ceil(std::log10(largest / 1e15)));
    if (largest / set.multiplier > 1e15)
        set.multiplier *= 10;
    // A step of 1, 2 or 5 times a power of ten is a whole number of them, up to the rounding of
    // powers of ten past 1E+22.
    const double units = step / set.multiplier, stepUnits = std::nearbyint(units);
    if (!(stepUnits >= 1) || std::fabs(units - stepUnits) > 1e-9 * stepUnits)
        return false;
    set.stepUnits = int64_t(stepUnits);
    set.bottomUnits = RoundHalfEven(low / set.multiplier);
    set.topUnits = RoundHalfEven(high / set.multiplier);
    return true;
}

std::vector<int64_t> LabelledTicks(const TickSet &set, double stepLength, double labelLength)
{
    std::vector<int64_t> labelled;
    const int64_t stride = LabelStride(stepLength, labelLength);
    if (stride == 0 || stride > kMaxTicks || set.stepUnits <= 0)
        return labelled; // no tick stands far enough from the next labelled one
    const int64_t every = set.stepUnits * stride;
    for (const int64_t c : set.ticks)
        if (c % every == 0)
            labelled.push_back(c);
    return labelled;
}

TickSet EnumerateTicks(const TickLadder &ladder, double bottom, double top, bool unitCompare)
{
    return EnumerateTicks(ladder, bottom, top, unitCompare, LadderStep(ladder, top - bottom));
}

TickSet EnumerateTicks(const TickLadder &ladder, double bottom, double top, bool unitCompare, double step)
{
    TickSet set;
    if (!std::isfinite(bottom) || !std::isfinite(top) || !(top > bottom))
        return set;
    if (!ToTickUnits(ladder, step, bottom, top, set))
        return set;
    const int64_t s = set.stepUnits;
    const int64_t n = RoundHalfEven(double(set.topUnits - set.bottomUnits) / double(s));
    if (n > kMaxTicks)
        return set;
    const int64_t first = set.bottomUnits - set.bottomUnits % s; // remainder takes the sign of B
    for (int64_t i = 0; i <= n + 1; ++i) {
        const int64_t c = first + s * i;
        const bool inside = unitCompare
            ? (c > set.bottomUnits && c < set.topUnits)
            : (set.value(c) > bottom && set.value(c) < top);
        if (inside)
            set.ticks.push_back(c);
    }
    return set;
}

} // namespace halvex
