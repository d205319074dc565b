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

} // namespace halvex
