#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace halvex::bench {

// The value at fraction `at` (0..1) of the sorted values: 0.5 the median (of the upper middle
// two for an even count), 0.25 and 0.75 the quartiles.
[[nodiscard]] inline double Quantile(std::vector<double> values, double at)
{
    std::sort(values.begin(), values.end());
    return values[std::size_t(at * double(values.size() - 1) + 0.5)];
}

} // namespace halvex::bench
