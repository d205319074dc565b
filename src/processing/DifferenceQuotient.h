#pragma once

#include "processing/SpectrumArrays.h"

#include <vector>

namespace halvex {

// The first derivative of the absorbance by wavelength: at each point the forward difference
// quotient (a(j) - a(j+1)) / (w(j) - w(j+1)) to the next point, the last point repeating the
// one before it; the transmittance is 100 x 10^-derivative. A single point has derivative 0
// and transmittance 0. A repeated wavelength gives a non-finite derivative (and a NaN
// transmittance) for that point only. n is the shorter input's length.
[[nodiscard]] SpectrumArrays DifferenceQuotient(const std::vector<double> &wavelength, const std::vector<double> &abs);

} // namespace halvex
