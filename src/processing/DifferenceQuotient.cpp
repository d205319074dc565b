/*
 * Computes a spectrum's first derivative by forward differences, cutting both inputs to the
 * shorter length.
 */
#include "processing/DifferenceQuotient.h"

#include "instrument/PhotometricConversion.h"

#include <algorithm>

namespace halvex {

SpectrumArrays DifferenceQuotient(const std::vector<double> &wavelength, const std::vector<double> &abs)
{
    const std::size_t n = std::min(wavelength.size(), abs.size());
    SpectrumArrays result;
    result.wavelength.assign(wavelength.begin(), wavelength.begin() + std::ptrdiff_t(n));
    result.abs.assign(n, 0.0);
    result.trans.assign(n, 0.0);
    // Writing j + 1 < n rather than j < n - 1 avoids a size_t wraparound when n is 0.
    for (std::size_t j = 0; j + 1 < n; ++j) {
        result.abs[j] = (abs[j] - abs[j + 1]) / (wavelength[j] - wavelength[j + 1]);
        result.trans[j] = AbsToTrans(result.abs[j]);
    }
    // With wavelengths 400 and 401 and absorbances 0.5 and 0.3, point 0 gets (0.5 - 0.3) / (400 -
    // 401) = -0.2 and point 1 copies it.
    if (n >= 2) {
        result.abs[n - 1] = result.abs[n - 2];
        result.trans[n - 1] = result.trans[n - 2];
    }
    return result;
}

} // namespace halvex
