#include "processing/SpectrumArithmetic.h"

#include "instrument/PhotometricConversion.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

struct Pair {
    double trans;
    double abs;
};

std::size_t PointCount(const SpectrumArrays &s)
{
    return std::min({s.wavelength.size(), s.trans.size(), s.abs.size()});
}

// Operand 1's value at x, looked for only at positions j - 1, j and j + 1 of the estimate.
// Rounding is to nearest with halves to even (the default floating-point mode). The estimate
// runs in double precision: exact for every real wavelength, and no overflow for any value.
bool ResampleAt(const SpectrumArrays &op, std::size_t count, double x, Pair &out)
{
    const std::vector<double> &w = op.wavelength;
    const double high = w[0];
    const double low = w[count - 1];
    if (!(x <= high && x >= low)) // also refuses NaN
        return false;
    const double x10 = std::nearbyint(x * 10.0);
    const double lo10 = std::nearbyint(low * 10.0);
    const double hi10 = std::nearbyint(high * 10.0);
    const double n1 = double(count);
    const double estimate = std::nearbyint(n1 - n1 * (x10 - lo10) / (hi10 - lo10 + 1.0));
    if (!(estimate >= -1.0 && estimate <= n1)) // no position of j - 1 .. j + 1 would be valid
        return false;
    const int64_t j = int64_t(estimate);
    const auto valid = [count](int64_t p) { return p >= 0 && p < int64_t(count); };
    const auto at = [&w](int64_t p) { return w[std::size_t(p)]; };

    for (const int64_t p : {j, j - 1, j + 1}) {
        if (valid(p) && at(p) == x) {
            out = {op.trans[std::size_t(p)], op.abs[std::size_t(p)]};
            return true;
        }
    }
    int64_t upper = -1;
    if (valid(j) && valid(j + 1) && at(j) > x && x > at(j + 1))
        upper = j;
    else if (valid(j - 1) && valid(j) && at(j - 1) > x && x > at(j))
        upper = j - 1;
    if (upper < 0)
        return false;
    const std::size_t u = std::size_t(upper);
    const std::size_t l = u + 1;
    const auto interpolate = [&](const std::vector<double> &v) {
        return v[l] + (v[u] - v[l]) * (x - w[l]) / (w[u] - w[l]);
    };
    out = {interpolate(op.trans), interpolate(op.abs)};
    return true;
}

// The first `count` points from the longest wavelength down, as wavelength-scan files store
// them; a spectrum stored from low to high is turned round.
SpectrumArrays Descending(const SpectrumArrays &s, std::size_t count)
{
    SpectrumArrays d{{s.wavelength.begin(), s.wavelength.begin() + std::ptrdiff_t(count)},
                     {s.trans.begin(), s.trans.begin() + std::ptrdiff_t(count)},
                     {s.abs.begin(), s.abs.begin() + std::ptrdiff_t(count)}};
    if (count > 1 && d.wavelength.front() < d.wavelength.back()) {
        std::reverse(d.wavelength.begin(), d.wavelength.end());
        std::reverse(d.trans.begin(), d.trans.end());
        std::reverse(d.abs.begin(), d.abs.end());
    }
    return d;
}

double Combine(ArithmeticOperation operation, double p, double q)
{
    switch (operation) {
    case ArithmeticOperation::Add:
        return p + q;
    case ArithmeticOperation::Subtract:
        return p - q;
    case ArithmeticOperation::Multiply:
        return p * q;
    case ArithmeticOperation::Divide:
        return q == 0.0 ? 0.0 : p / q;
    }
    return 0.0;
}

} // namespace

SpectrumArrays CombineSpectra(const SpectrumArrays &stored0, const SpectrumArrays &stored1,
                              ArithmeticOperation operation, int16_t displayMode)
{
    SpectrumArrays result;
    const std::size_t n0 = PointCount(stored0);
    const std::size_t n1 = PointCount(stored1);
    if (n0 == 0 || n1 == 0)
        return result;
    const SpectrumArrays operand0 = Descending(stored0, n0);
    const SpectrumArrays operand1 = Descending(stored1, n1);
    result.wavelength.reserve(n0);
    result.trans.reserve(n0);
    result.abs.reserve(n0);
    for (std::size_t i = 0; i < n0; ++i) {
        const double x = operand0.wavelength[i];
        Pair q;
        if (!ResampleAt(operand1, n1, x, q))
            continue;
        result.wavelength.push_back(x);
        if (displayMode == 1) {
            const double a = Combine(operation, operand0.abs[i], q.abs);
            result.abs.push_back(a);
            result.trans.push_back(AbsToTrans(a));
        } else {
            const double t = Combine(operation, operand0.trans[i], q.trans);
            result.trans.push_back(t);
            result.abs.push_back(std::isfinite(t) ? TransToAbs(t) : std::numeric_limits<double>::quiet_NaN());
        }
    }
    return result;
}

} // namespace halvex
