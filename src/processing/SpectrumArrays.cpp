#include "processing/SpectrumArrays.h"

#include "instrument/PhotometricConversion.h"

#include <cmath>
#include <limits>

namespace halvex {

double TransOfComputedAbs(double absorbance)
{
    if (!std::isfinite(absorbance))
        return std::numeric_limits<double>::quiet_NaN();
    const double t = AbsToTrans(absorbance);
    // AbsToTrans gives 0 for an overflow, which only a negative absorbance can cause.
    if (t == 0.0 && absorbance < 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    return t;
}

} // namespace halvex
