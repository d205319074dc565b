#pragma once

#include <cstdint>

namespace halvex {

// A blank: the reference (100 %T) and dark (0 %T) energies and the gain index they were read
// at. A reading computed against it is valid only when read at that gain, so the three travel
// together.
struct Blank {
    int32_t referenceEnergy = 0;
    int32_t darkEnergy = 0;
    int32_t gain = 0;

    friend bool operator==(const Blank &a, const Blank &b)
    {
        return a.referenceEnergy == b.referenceEnergy && a.darkEnergy == b.darkEnergy && a.gain == b.gain;
    }
    friend bool operator!=(const Blank &a, const Blank &b) { return !(a == b); }
};

} // namespace halvex
