#include "documents/common/ZoomMath.h"

#include <algorithm>
#include <utility>

namespace halvex {

AxisRange WidenToTicks(const TickLadder &ladder, AxisRange range, double lowLimit, double highLimit)
{
    int64_t s = 0, t = 0, b = 0;
    if (!ToScaleUnits(LadderStep(ladder, range.high - range.low), ladder.scale, s)
        || !ToScaleUnits(range.high, ladder.scale, t) || !ToScaleUnits(range.low, ladder.scale, b) || s <= 0)
        return range;
    const double k = double(ladder.scale);
    AxisRange out;
    out.high = double(t + s - t % s) / k;
    out.low = double(b - (b % s + s)) / k;
    if (out.high > highLimit)
        out.high = highLimit;
    if (out.low < lowLimit)
        out.low = lowLimit;
    return out;
}

ZoomRect ClampAndOrder(ZoomRect r, double left, double top, double right, double bottom)
{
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

} // namespace halvex
