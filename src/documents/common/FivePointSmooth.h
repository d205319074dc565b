#pragma once

#include <vector>

namespace halvex {

// Weighted five-point mean (2, 3, 6, 3, 2 over 16) with shortened, renormalised weights at
// both ends. Fewer than four points are returned unsmoothed.
[[nodiscard]] std::vector<double> FivePointSmooth(const std::vector<double> &t);

} // namespace halvex
