#include "documents/common/AxisTicks.h"

#include "app/NumberText.h"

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

const TickLadder &TimeLadder()
{
    static const TickLadder ladder{{300000, 100000, 60000, 30000, 10000, 6000, 3000, 1000, 600, 300, 100, 60, 30, 10, 6, 3, 1},
                                   {60000, 30000, 10000, 6000, 3000, 1000, 600, 300, 100, 60, 30, 10, 6, 3, 1, 0.6, 0.3, 0.1},
                                   10};
    return ladder;
}

double LadderStep(const TickLadder &ladder, double range)
{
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

TickSet EnumerateTicks(const TickLadder &ladder, double bottom, double top, bool unitCompare)
{
    TickSet set;
    if (!std::isfinite(bottom) || !std::isfinite(top) || !(top > bottom))
        return set;
    if (!ToScaleUnits(LadderStep(ladder, top - bottom), ladder.scale, set.stepUnits)
        || !ToScaleUnits(bottom, ladder.scale, set.bottomUnits)
        || !ToScaleUnits(top, ladder.scale, set.topUnits))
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
            : (double(c) / double(ladder.scale) > bottom && double(c) / double(ladder.scale) < top);
        if (inside)
            set.ticks.push_back(c);
    }
    return set;
}

} // namespace halvex
