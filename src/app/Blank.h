#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace halvex {

// A blank: the reference (100 %T) and dark (0 %T) energies, the gain index they were read at and
// the wavelength (nm) they were read at (NaN while not known). A reading computed against it is
// valid only when read at that gain and that wavelength, so the four travel together.
struct Blank {
    int32_t referenceEnergy = 0;
    int32_t darkEnergy = 0;
    int32_t gain = 0;
    double waveLength = std::numeric_limits<double>::quiet_NaN();

    // Whether a reading at `wavelength` may be computed against this blank: only one taken at
    // that very wavelength may serve it; a blank of an unknown wavelength serves none.
    [[nodiscard]] bool serves(double wavelength) const { return std::isfinite(waveLength) && waveLength == wavelength; }
    // The blank serves no wavelength from now on (the instrument may have changed under it).
    void servesNoMore() { waveLength = std::numeric_limits<double>::quiet_NaN(); }

    friend bool operator==(const Blank &a, const Blank &b)
    {
        const bool sameWaveLength =
            a.waveLength == b.waveLength || (std::isnan(a.waveLength) && std::isnan(b.waveLength));
        return a.referenceEnergy == b.referenceEnergy && a.darkEnergy == b.darkEnergy && a.gain == b.gain
               && sameWaveLength;
    }
    friend bool operator!=(const Blank &a, const Blank &b) { return !(a == b); }
};

} // namespace halvex
