#pragma once

#include "processing/SpectrumArrays.h"

#include <vector>

namespace halvex {

// The processed spectra's smoothing: the absorbance through the five-point Savitzky-Golay
// filter (weights -3, 12, 17, 12, -3 over 35), with shortened, renormalised windows on the first
// two and the last two points (17, 12, -3 over 26 and 12, 17, 12, -3 over 38, mirrored at the
// end). The rows run in the order index 0, 1, the interior, n - 2, n - 1, so with fewer than
// five points a later row overwrites an earlier one; a row that would start before point 0 is
// skipped and points past the end count as 0. The wavelengths are copied and each
// transmittance comes from the smoothed absorbance alone. n is the shorter input's length.
[[nodiscard]] SpectrumArrays SavitzkyGolaySmooth(const std::vector<double> &wavelength, const std::vector<double> &abs);

} // namespace halvex
