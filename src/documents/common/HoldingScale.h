#pragma once

#include <vector>

namespace halvex {

struct CurveScale;
struct DisplayMode;

// Widens the wavelength range and the value pair of `mode` where they must be to hold every
// finite point (x wavelength, y the mode's value): a low end moves down and a high end up to a
// whole multiple of the step (1 nm; 100 times the mode's least zoom span for values, so 0.1 Abs
// or 10 %T), values within the mode's limits. Ends that already hold the points stay.
void WidenToHold(CurveScale &scale, const DisplayMode &mode, const std::vector<double> &x, const std::vector<double> &y);

} // namespace halvex
