/*
 * Converts three raw energy arrays point by point into transmittance and then absorbance.
 */
#include "documents/common/PhotometricArrays.h"

#include "documents/common/WeightedFivePointMean.h"
#include "instrument/PhotometricConversion.h"

#include <algorithm>

namespace halvex {

PhotometricArrays ComputePhotometry(const std::vector<int32_t> &sample, const std::vector<int32_t> &reference,
                                    const std::vector<int32_t> &dark, bool smooth)
{
    // The shortest input sets the length; points past it are ignored, and an empty input gives
    // empty arrays.
    const size_t n = std::min({sample.size(), reference.size(), dark.size()});
    PhotometricArrays out;
    out.trans.resize(n);
    for (size_t k = 0; k < n; ++k)
        out.trans[k] = CalcTrans(sample[k], reference[k], dark[k]);
    if (smooth)
        out.trans = WeightedFivePointMean(out.trans);
    out.abs.resize(n);
    for (size_t k = 0; k < n; ++k)
        out.abs[k] = TransToAbs(out.trans[k]);
    return out;
}

} // namespace halvex
