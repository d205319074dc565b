/*
 * Converts sample, reference and dark energies into transmittance (%T) and absorbance, and
 * converts between the two, clamping results so that bad or extreme energies still give bounded
 * values.
 */
#include "instrument/PhotometricConversion.h"

#include <cmath>
#include <limits>

namespace halvex {

double CalcTrans(int32_t sample, int32_t reference, int32_t dark)
{
    if (reference <= dark)
        return -1.0;
    // 64-bit differences: 32-bit energies far apart must not overflow.
    const double t = double(int64_t(sample) - dark) / double(int64_t(reference) - dark) * 100.0;
    if (t > 200.0)
        return 200.0;
    if (t < -1.0)
        return -1.0;
    return t;
}

double TransToAbs(double transmittance)
{
    const double fraction = transmittance / 100.0;
    if (std::isnan(fraction) || fraction <= 0.0)
        return 3.0;
    // For example, 50 %T gives a fraction of 0.5 and an absorbance of -log10(0.5) ≈ 0.301.
    const double a = -(std::log(fraction) / std::log(10.0));
    if (a > 3.0)
        return 3.0;
    if (a < -0.5)
        return -0.5;
    return a;
}

double AbsToTrans(double absorbance)
{
    if (std::isnan(absorbance))
        return absorbance;
    const double t = 100.0 * std::pow(10.0, -absorbance);
    return std::isfinite(t) ? t : 0.0; // an absorbance below about -306 overflows
}

double CalcAbs(int32_t sample, int32_t reference, int32_t dark)
{
    if (reference <= dark)
        return 3.0;
    return TransToAbs(CalcTrans(sample, reference, dark));
}

} // namespace halvex
