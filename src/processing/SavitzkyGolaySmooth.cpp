#include "processing/SavitzkyGolaySmooth.h"

#include <algorithm>
#include <initializer_list>

namespace halvex {
namespace {

// One row of the filter: the weights apply to the source points from `first` on.
struct Row {
    long index;
    long first;
    std::initializer_list<int> weights;
    double divisor;
};

void Apply(const Row &row, const std::vector<double> &a, long n, std::vector<double> &out)
{
    if (row.index < 0 || row.index >= n || row.first < 0)
        return;
    double sum = 0.0;
    long k = row.first;
    for (const int w : row.weights) {
        sum += w * (k < n ? a[std::size_t(k)] : 0.0); // explicit zero past the last point
        ++k;
    }
    out[std::size_t(row.index)] = sum / row.divisor;
}

} // namespace

SpectrumArrays SavitzkyGolaySmooth(const std::vector<double> &wavelength, const std::vector<double> &abs)
{
    const long n = long(std::min(wavelength.size(), abs.size()));
    SpectrumArrays result;
    result.wavelength.assign(wavelength.begin(), wavelength.begin() + n);
    result.abs.assign(std::size_t(n), 0.0);

    Apply({0, 0, {17, 12, -3}, 26.0}, abs, n, result.abs);
    Apply({1, 0, {12, 17, 12, -3}, 38.0}, abs, n, result.abs);
    for (long i = 2; i <= n - 3; ++i)
        Apply({i, i - 2, {-3, 12, 17, 12, -3}, 35.0}, abs, n, result.abs);
    Apply({n - 2, n - 4, {-3, 12, 17, 12}, 38.0}, abs, n, result.abs);
    Apply({n - 1, n - 3, {-3, 12, 17}, 26.0}, abs, n, result.abs);

    result.trans.reserve(std::size_t(n));
    for (const double a : result.abs)
        result.trans.push_back(TransOfComputedAbs(a));
    return result;
}

} // namespace halvex
