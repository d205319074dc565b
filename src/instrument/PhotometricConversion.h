#pragma once

#include <cstdint>

namespace halvex {

// Transmittance (%T) of a sample energy against the reference (100 %T) and dark (0 %T)
// energies, clamped to -1..200; -1 when the reference is not above the dark energy.
[[nodiscard]] double CalcTrans(int32_t sample, int32_t reference, int32_t dark);
// Absorbance of a transmittance in %, clamped to -0.5..3; 3 for %T of 0 or less (or NaN).
[[nodiscard]] double TransToAbs(double transmittance);
// Transmittance in % of an absorbance, not clamped: 0 when it is too large for a double (an
// absorbance below about -306); NaN for NaN.
[[nodiscard]] double AbsToTrans(double absorbance);
// Absorbance of a sample energy; 3 when the reference is not above the dark energy.
[[nodiscard]] double CalcAbs(int32_t sample, int32_t reference, int32_t dark);

} // namespace halvex
