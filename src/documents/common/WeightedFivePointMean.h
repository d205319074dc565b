#pragma once

#include <vector>

namespace halvex {

// The wavelength scan's smoothing of its transmittance: a weighted five-point moving mean
// (weights 2, 3, 6, 3, 2 over 16) with shortened, renormalised weights at both ends. With
// three points only the first is smoothed, from all three; with fewer, none is.
[[nodiscard]] std::vector<double> WeightedFivePointMean(const std::vector<double> &t);

} // namespace halvex
