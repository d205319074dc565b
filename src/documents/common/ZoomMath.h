#pragma once

#include "documents/common/AxisTicks.h"

namespace halvex {

// One displayed range (bottom to top, or start to end) of an axis.
struct AxisRange {
    double low = 0;
    double high = 0;
};

// "Zoom In": widens both ends outward to the next multiples of the ladder step of the range
// (an end already on a multiple moves a full step), then clamps each end strictly to
// [lowLimit, highLimit]. A range whose arithmetic would not fit is returned unchanged.
[[nodiscard]] AxisRange WidenToTicks(const TickLadder &ladder, AxisRange range, double lowLimit, double highLimit);

// The rectangle of a rubber band in picture twips, each corner clamped to the frame and
// ordered so that (x1, y1) is the upper left corner.
struct ZoomRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

[[nodiscard]] ZoomRect ClampAndOrder(ZoomRect r, double left, double top, double right, double bottom);

} // namespace halvex
