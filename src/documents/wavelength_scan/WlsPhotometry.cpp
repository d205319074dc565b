/*
 * Turns raw sample, reference and dark energies into transmittance and absorbance. Each point's
 * transmittance is computed first and can be five-point smoothed; absorbance is then derived from
 * that transmittance.
 */
#include "documents/wavelength_scan/WlsPhotometry.h"

#include "documents/common/FivePointSmooth.h"

#include <algorithm>
#include <cmath>

namespace halvex {

double TransFromEnergies(int32_t sample, int32_t reference, int32_t dark)
{
    if (!(reference > dark))
        return -1.0;
    // Example: sample 3000, reference 5000, dark 1000 give 2000 / 4000 × 100 = 50 %T.
    const double t = (double(sample) - double(dark)) / (double(reference) - double(dark)) * 100.0;
    return std::clamp(t, -1.0, 200.0);
}

double AbsFromTrans(double trans)
{
    if (trans <= 0.0)
        return 3.0;
    // Example: 50 %T gives −log10(0.5) ≈ 0.301; 0.05 %T gives 3.3, clamped to 3.
    return std::clamp(-std::log10(trans / 100.0), -0.5, 3.0);
}

PhotometricArrays ComputePhotometry(const std::vector<int32_t> &sample, const std::vector<int32_t> &reference,
                                    const std::vector<int32_t> &dark, bool smooth)
{
    // Only as many points as the shortest of the three arrays are computed.
    const size_t n = std::min({sample.size(), reference.size(), dark.size()});
    PhotometricArrays out;
    out.trans.resize(n);
    for (size_t k = 0; k < n; ++k)
        out.trans[k] = TransFromEnergies(sample[k], reference[k], dark[k]);
    if (smooth)
        out.trans = FivePointSmooth(out.trans);
    out.abs.resize(n);
    for (size_t k = 0; k < n; ++k)
        out.abs[k] = AbsFromTrans(out.trans[k]);
    return out;
}

} // namespace halvex
