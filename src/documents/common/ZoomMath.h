#pragma once

#include "documents/common/AxisTicks.h"
#include "documents/common/PlotMapping.h"

#include <QString>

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

// How a window turns a rubber band into ranges: each limit is rounded through its display
// format (an empty value pattern rounds to whole numbers, halves to even) and a span below
// its minimum refuses the zoom.
struct RubberBandRules {
    QString xPattern;          // e.g. "0.0"
    double minXSpan = 0.5;
    bool zoomValues = true;    // false: the value range stays (no value axis of this mode)
    QString valuePattern;      // e.g. "0.000"; empty for whole numbers
    double minValueSpan = 0.001;
};

struct ZoomedRanges {
    bool accepted = false;
    double xStart = 0, xEnd = 0;
    double valueTop = 0, valueBottom = 0;
};

// New displayed ranges from a clamped, ordered rectangle in twips; all or nothing.
[[nodiscard]] ZoomedRanges RangesFromRectangle(const PlotMapping &mapping, const ZoomRect &r, const RubberBandRules &rules);

} // namespace halvex
