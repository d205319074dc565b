/*
 * Smooths a series with the weights 2, 3, 6, 3, 2. At the first two and last two points it drops
 * the weights that would fall outside the series and divides by what remains.
 */
#include "documents/common/WeightedFivePointMean.h"

#include <cstddef>

namespace halvex {

std::vector<double> WeightedFivePointMean(const std::vector<double> &t)
{
    const std::size_t n = t.size();
    std::vector<double> out = t;
    if (n < 3)
        return out;
    // Only the weights 6, 3 and 2 fall inside the series here, so the divisor is their sum, 11.
    out[0] = (6 * t[0] + 3 * t[1] + 2 * t[2]) / 11;
    if (n == 3)
        return out; // the other two keep their unsmoothed values
    out[1] = (3 * t[0] + 6 * t[1] + 3 * t[2] + 2 * t[3]) / 14;
    // The condition k + 3 <= n keeps t[k + 2] in range; with n == 4 the loop does not run.
    for (std::size_t k = 2; k + 3 <= n; ++k)
        out[k] = (2 * t[k - 2] + 3 * t[k - 1] + 6 * t[k] + 3 * t[k + 1] + 2 * t[k + 2]) / 16;
    out[n - 2] = (2 * t[n - 4] + 3 * t[n - 3] + 6 * t[n - 2] + 3 * t[n - 1]) / 14;
    out[n - 1] = (2 * t[n - 3] + 3 * t[n - 2] + 6 * t[n - 1]) / 11;
    return out;
}

} // namespace halvex
