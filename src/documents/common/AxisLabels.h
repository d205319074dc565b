#pragma once

#include "documents/common/AxisTicks.h"
#include "documents/common/TextWrap.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

// A number as an axis writes it: in the axis's pattern, or with an exponent (2E+14) on an axis
// whose labels take one; zero is "0" in either form, as on every axis. Empty for a value that
// is no finite number.
[[nodiscard]] QString AxisNumber(double value, bool exponent, const QString &pattern);

// The grid lines of a horizontal axis and the one form all its numbers take.
struct AxisLabels {
    TickSet ticks;
    bool exponent = false;         // its tick labels and its end values written with an exponent
    std::vector<int64_t> labelled; // the ticks that carry a label, in order
};

// The ticks of the range from `start` to `end` on an axis `length` twips long, with texts
// `width` twips wide. A label is centred on its line, keeps the width of a "0" from the next
// and stays more than its own width inside both ends of the axis. Within a ladder's table the
// ladder's step stands, and where labels are too close every 2nd, 5th, 10th… line carries one.
// Past an open ladder's table every line carries its label: the axis takes the finest round
// step that leaves at least 3 where its labels fit as the pattern writes them, else with an
// exponent (at once where the pattern writes an end so); where even those are too long,
// coarser steps that leave fewer lines (a line at 0 alone, at the least). Only where no line
// can carry a label is it labelled as in the table.
[[nodiscard]] AxisLabels LayOutAxisLabels(const TickLadder &ladder, double start, double end, double length,
                                          const QString &pattern, const TextWidth &width);

} // namespace halvex
