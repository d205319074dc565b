#pragma once

#include <cstddef>
#include <vector>

namespace halvex {

// A spectrum as three parallel arrays, one entry per point.
struct SpectrumArrays {
    std::vector<double> wavelength; // nm
    std::vector<double> trans;      // %T
    std::vector<double> abs;

    [[nodiscard]] std::size_t size() const { return wavelength.size(); }
};

// The transmittance of a computed absorbance (100 x 10^-a). NaN when the absorbance is not a
// finite number or its transmittance overflows, so that drawing, peaks and exports leave the
// point out instead of showing a made-up 0 %T.
[[nodiscard]] double TransOfComputedAbs(double absorbance);

} // namespace halvex
