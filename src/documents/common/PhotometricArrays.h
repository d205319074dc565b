#pragma once

#include <cstdint>
#include <vector>

namespace halvex {

struct PhotometricArrays {
    std::vector<double> trans; // %T
    std::vector<double> abs;
};

// Transmittance of each point from its three energies (smoothed by the weighted five-point
// mean when asked) and the absorbance of that transmittance.
[[nodiscard]] PhotometricArrays ComputePhotometry(const std::vector<int32_t> &sample, const std::vector<int32_t> &reference,
                                                  const std::vector<int32_t> &dark, bool smooth);

} // namespace halvex
