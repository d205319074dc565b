#pragma once

#include "documents/quantitation/QuaStandards.h"

#include <cstdint>

namespace halvex {

// The axis maximum for a data maximum x: the first multiple k·step (k = 1..10, step 1000,
// 100, 10, 1 or 0.1 by the size of x) strictly above x; 0 when none is (x of 10000 or more,
// or not a number), which tells the picture to draw nothing.
[[nodiscard]] double NiceCeiling(double x);

// Both axes of the standard-curve picture start at 0.
[[nodiscard]] constexpr double AxisFloor() { return 0.0; }

// The largest curve absorbance (wavelength-1 or two-wavelength value by waveLengthNo) and the
// largest concentration of the standards in use; entry 0's value when stdCount is 0 or 1.
// The measured and entered flags are not looked at.
[[nodiscard]] double MaxStandardAbs(const QuaStandardTable &t, int stdCount, int32_t waveLengthNo);
[[nodiscard]] double MaxStandardConc(const QuaStandardTable &t, int stdCount);

} // namespace halvex
