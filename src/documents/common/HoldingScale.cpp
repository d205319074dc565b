/*
 * Widens a curve's visible wavelength and value ranges so every finite point is held, rounding
 * moved ends out to step multiples and keeping values within the display mode's limits.
 */
#include "documents/common/HoldingScale.h"

#include "documents/common/CurveScale.h"
#include "documents/common/DisplayModes.h"

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

// Moves [low, high] out to hold [lo, hi] on multiples of `step`, never beyond [floor, ceiling].
void Widen(double &low, double &high, double lo, double hi, double step, double floor, double ceiling)
{
    if (lo < low)
        low = std::max(floor, std::floor(lo / step) * step);
    if (hi > high)
        high = std::min(ceiling, std::ceil(hi / step) * step);
}

} // namespace

void WidenToHold(CurveScale &scale, const DisplayMode &mode, const std::vector<double> &x, const std::vector<double> &y)
{
    const size_t n = std::min(x.size(), y.size());
    bool any = false;
    double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
    for (size_t i = 0; i < n; ++i) {
        // Non-finite points are skipped; where none is finite, the scale is left as it is.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            continue;
        xLo = any ? std::min(xLo, x[i]) : x[i];
        xHi = any ? std::max(xHi, x[i]) : x[i];
        yLo = any ? std::min(yLo, y[i]) : y[i];
        yHi = any ? std::max(yHi, y[i]) : y[i];
        any = true;
    }
    if (!any)
        return;
    // A least zoom span of 0.001, for example, gives a step of 0.1, so a lowest value of 0.237
    // moves the bottom to 0.2.
    const double step = mode.minZoomSpan * 100;
    Widen(scale.xStart, scale.xEnd, xLo, xHi, 1.0, -HUGE_VAL, HUGE_VAL);
    Widen(scale.*mode.bottom, scale.*mode.top, yLo, yHi, step, mode.lowLimit, mode.highLimit);
}

} // namespace halvex
