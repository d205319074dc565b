#pragma once

#include <array>
#include <cstdint>

namespace halvex {

// The live readouts' ring of the last 20 energy readings.
using EnergyRingArray = std::array<int32_t, 20>;

// Mean of the ring without its largest and smallest value, to the nearest whole energy
// (halves to even). The largest starts at 0 and the smallest at 70000, so a failed reading (0)
// among normal ones is the one trimmed.
[[nodiscard]] int32_t TrimmedRingMean(const EnergyRingArray &ring);

} // namespace halvex
