#pragma once

#include "processing/SpectrumArrays.h"

#include <cstdint>

namespace halvex {

// The arithmetic window's operations, numbered as its `CACULATE_Mode`.
enum class ArithmeticOperation : int32_t { Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

// Combines operand 1 with operand 0 point by point at operand 0's wavelengths, from the longest
// down; either operand may be stored in either wavelength order. Operand 1's value at a wavelength is taken from
// a point with exactly that wavelength or interpolated linearly between the enclosing pair, both
// looked for only next to the position estimated from its first and last wavelength. Points of
// operand 0 for which operand 1 gives no value are left out. Display mode 1 combines the
// absorbances and derives the transmittance; any other mode combines the transmittances (as
// percentages) and derives the absorbance, limited by TransToAbs. Division by exactly 0 gives 0.
// A combined value that is not finite leaves its derived value NaN. An operand without points
// gives an empty result.
[[nodiscard]] SpectrumArrays CombineSpectra(const SpectrumArrays &operand0, const SpectrumArrays &operand1,
                                            ArithmeticOperation operation, int16_t displayMode);

} // namespace halvex
