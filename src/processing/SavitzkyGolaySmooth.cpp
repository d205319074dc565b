/*
 * Smooths an absorbance array with fixed integer weight rows. Apply builds one output point as the
 * weighted sum of consecutive inputs, starting at a given index, divided by the row's divisor.
 * SavitzkyGolaySmooth calls Apply for each position with the row that fits there. Each
 * transmittance is then rebuilt from its smoothed absorbance.
 */
#include "processing/SavitzkyGolaySmooth.h"

#include "instrument/PhotometricConversion.h"

#include <algorithm>
#include <array>

namespace halvex {
namespace {

// One row of the filter: its weights apply to the source points from `first` on.
template <std::size_t N>
struct Row {
    std::array<double, N> weights;
    double divisor;
};

// Each divisor is the sum of its row's weights, for example 17 + 12 - 3 = 26 and -3 + 12 + 17 + 12
// - 3 = 35, so a constant input comes out unchanged.
constexpr Row<3> kFirst{{17, 12, -3}, 26};
constexpr Row<4> kSecond{{12, 17, 12, -3}, 38};
constexpr Row<5> kInterior{{-3, 12, 17, 12, -3}, 35};
constexpr Row<4> kSecondLast{{-3, 12, 17, 12}, 38};
constexpr Row<3> kLast{{-3, 12, 17}, 26};

template <std::size_t N>
void Apply(const Row<N> &row, long index, long first, const std::vector<double> &a, long n, std::vector<double> &out)
{
    // This guard handles short arrays. With n = 3, kSecondLast gets first = -1 and is skipped,
    // while index 2 still gets kLast starting from 0. With n = 0, every call is skipped.
    if (index < 0 || index >= n || first < 0)
        return;
    double sum = 0.0;
    for (std::size_t m = 0; m < N; ++m) {
        const long k = first + long(m);
        sum += row.weights[m] * (k < n ? a[std::size_t(k)] : 0.0); // explicit zero past the last point
    }
    out[std::size_t(index)] = sum / row.divisor;
}

} // namespace

SpectrumArrays SavitzkyGolaySmooth(const std::vector<double> &wavelength, const std::vector<double> &abs)
{
    // Extra entries in the longer input are dropped. The interior loop runs only for n >= 5; for
    // example, n = 7 smooths points 2 to 4 with kInterior.
    const long n = long(std::min(wavelength.size(), abs.size()));
    SpectrumArrays result;
    result.wavelength.assign(wavelength.begin(), wavelength.begin() + n);
    result.abs.assign(std::size_t(n), 0.0);

    Apply(kFirst, 0, 0, abs, n, result.abs);
    Apply(kSecond, 1, 0, abs, n, result.abs);
    for (long i = 2; i <= n - 3; ++i)
        Apply(kInterior, i, i - 2, abs, n, result.abs);
    Apply(kSecondLast, n - 2, n - 4, abs, n, result.abs);
    Apply(kLast, n - 1, n - 3, abs, n, result.abs);

    result.trans.reserve(std::size_t(n));
    for (const double a : result.abs)
        result.trans.push_back(AbsToTrans(a));
    return result;
}

} // namespace halvex
