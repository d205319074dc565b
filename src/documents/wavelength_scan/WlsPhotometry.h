#pragma once

#include <cstdint>
#include <vector>

namespace halvex {

// Transmittance in %T from sample, reference and dark energies, limited to -1..200; -1 when
// the reference is not above the dark energy.
[[nodiscard]] double TransFromEnergies(int32_t sample, int32_t reference, int32_t dark);
// Absorbance of a transmittance, limited to -0.5..3; 3 for a transmittance of 0 or less.
[[nodiscard]] double AbsFromTrans(double trans);

struct PhotometricArrays {
    std::vector<double> trans;
    std::vector<double> abs;
};

// Transmittance (optionally five-point smoothed) and absorbance of each point.
[[nodiscard]] PhotometricArrays ComputePhotometry(const std::vector<int32_t> &sample, const std::vector<int32_t> &reference,
                                                  const std::vector<int32_t> &dark, bool smooth);

} // namespace halvex
