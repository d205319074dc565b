#include "documents/quantitation/QuaCurve.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

namespace halvex {
namespace {

constexpr double kMinAcceptedR = 0.8;
// A perfect line can come out of the r formula a few units in the last place above 1.
constexpr double kROverOne = 1e-12;

struct Points {
    const double *x;
    const double *y;
    int n;
};

Points StandardPoints(const QuaStandardTable &t, int n, int absIndex)
{
    return {t.StdAbs[size_t(absIndex)].data(), t.StdConc.data(), n};
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool AllEqual(const double *v, int n)
{
    return std::all_of(v, v + n, [&](double a) { return a == v[0]; });
}

bool FiniteInputs(const Points &p)
{
    return std::all_of(p.x, p.x + p.n, [](double v) { return std::isfinite(v); })
           && std::all_of(p.y, p.y + p.n, [](double v) { return std::isfinite(v); });
}

int DistinctCount(const double *v, int n)
{
    return int(std::set<double>(v, v + n).size());
}

// Sxy / (√Sxx·√Syy) over the points, with the means given; the origin joins the sums as one
// more point when withOrigin is set. Empty when a sum is zero or not finite.
bool CorrelationOf(const Points &p, double mx, double my, bool withOrigin, double &r)
{
    double sxy = 0, sxx = 0, syy = 0;
    const int count = withOrigin ? p.n + 1 : p.n;
    for (int j = 0; j < count; ++j) {
        const double dx = (j < p.n ? p.x[j] : 0.0) - mx;
        const double dy = (j < p.n ? p.y[j] : 0.0) - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (!AllFinite({sxy, sxx, syy}) || sxx == 0 || syy == 0)
        return false;
    r = sxy / (std::sqrt(sxx) * std::sqrt(syy));
    return std::isfinite(r);
}

// |r| from 0.8 to 1 is accepted; a rounding excess over 1 counts as 1, keeping the sign.
bool AcceptR(double &r)
{
    const double a = std::fabs(r);
    if (a > 1 && a <= 1 + kROverOne)
        r = std::copysign(1.0, r);
    return std::fabs(r) >= kMinAcceptedR && std::fabs(r) <= 1;
}

// The sums of a first-order fit over the points.
struct FirstOrderSums {
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
};

FirstOrderSums SumsOf(const Points &p)
{
    FirstOrderSums s;
    for (int j = 0; j < p.n; ++j) {
        s.sx += p.x[j];
        s.sy += p.y[j];
        s.sxy += p.x[j] * p.y[j];
        s.sxx += p.x[j] * p.x[j];
    }
    return s;
}

FitResult ZeroCrossing(const Points &p, int minCount)
{
    if (p.n > QuaStandardTable::kMaxInUse || p.n < minCount || !FiniteInputs(p))
        return {};
    const FirstOrderSums s = SumsOf(p);
    double r = 1;
    if (p.n > 1 && !CorrelationOf(p, s.sx / p.n, s.sy / p.n, true, r))
        return {};
    if (!AllFinite({s.sxy, s.sxx}) || s.sxx == 0)
        return {};
    FitResult f;
    f.k.K1 = s.sxy / s.sxx;
    if (!std::isfinite(f.k.K1))
        return {};
    f.accepted = AcceptR(r);
    f.r = r;
    return f;
}

FitResult Linear(const Points &p)
{
    if (p.n < 2 || p.n > QuaStandardTable::kMaxInUse || !FiniteInputs(p))
        return {};
    // Equal absorbances make the slope's denominator zero, equal concentrations (with three
    // or more standards) the r formula's; rounding may hide either zero.
    if (AllEqual(p.x, p.n) || (p.n > 2 && AllEqual(p.y, p.n)))
        return {};
    const FirstOrderSums s = SumsOf(p);
    double r = 1;
    if (p.n > 2 && !CorrelationOf(p, s.sx / p.n, s.sy / p.n, false, r))
        return {};
    r = std::fabs(r);
    if (!AcceptR(r))
        return {};
    FitResult f;
    f.k.K1 = (p.n * s.sxy - s.sx * s.sy) / (p.n * s.sxx - s.sx * s.sx);
    f.k.K0 = (s.sy - f.k.K1 * s.sx) / p.n;
    if (!AllFinite({f.k.K0, f.k.K1}))
        return {};
    f.accepted = true;
    f.r = r;
    return f;
}

// Least squares for K0 + K1·A + K2·A² by the explicitly solved normal equations. Fewer than
// three distinct absorbances leave the equations singular: the fit is refused.
FitResult SecondOrder(const Points &p)
{
    if (p.n > QuaStandardTable::kMaxInUse || p.n < 3 || !FiniteInputs(p) || DistinctCount(p.x, p.n) < 3)
        return {};
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
    for (int j = 0; j < p.n; ++j) {
        const double x = p.x[j], x2 = x * x, y = p.y[j];
        s1 += x;
        s2 += x2;
        s3 += x2 * x;
        s4 += x2 * x2;
        t0 += y;
        t1 += x * y;
        t2 += x2 * y;
    }
    const double n = p.n;
    const double a = s1 * t0 - n * t1;
    const double b = s1 * s2 - n * s3;
    const double c = s1 * s1 - n * s2;
    const double d = s2 * t0 - n * t2;
    const double e = s2 * s2 - n * s4;
    FitResult f;
    f.k.K2 = (a * b - c * d) / (b * b - c * e);
    f.k.K1 = (a - b * f.k.K2) / c;
    f.k.K0 = (t0 - s1 * f.k.K1 - s2 * f.k.K2) / n;
    if (!AllFinite({f.k.K0, f.k.K1, f.k.K2}))
        return {};
    f.accepted = true;
    return f;
}

} // namespace

// Through the origin, one standard is enough for one wavelength, two for two wavelengths.
FitResult FitStandards(const QuaStandardTable &t, int n, int32_t fittingLine, int32_t waveLengthNo)
{
    const Points p = StandardPoints(t, n, CurveAbsIndex(waveLengthNo));
    switch (fittingLine) {
    case 0: return ZeroCrossing(p, waveLengthNo == 1 ? 1 : 2);
    case 1: return Linear(p);
    default: return SecondOrder(p);
    }
}

CurveOutcome CreateCurve(const QuaStandardTable &t, int stdCount, int32_t fittingLine, int32_t waveLengthNo)
{
    CurveOutcome out;
    const int checked = std::min(stdCount, QuaStandardTable::kEntries);
    for (int j = 0; j < checked; ++j) {
        if (!t.StdConcEntered[size_t(j)] || !t.StdAbsMeasured[size_t(j)])
            return out;
    }
    if (fittingLine < 0 || fittingLine > 3) {
        out.status = CurveStatus::UnknownMethod;
        return out;
    }
    out.fit = FitStandards(t, stdCount, fittingLine, waveLengthNo);
    out.status = out.fit.accepted ? CurveStatus::Accepted : CurveStatus::Rejected;
    return out;
}

double ConcFromAbs(double a, int32_t fittingLine, int32_t curveItem, const CurveCoefficients &fitted,
                   const CurveCoefficients &entered)
{
    const CurveCoefficients &k = curveItem == 2 ? entered : fitted;
    switch (fittingLine) {
    case 0:
        return a * k.K1;
    case 1:
        return a * k.K1 + k.K0;
    case 2:
        return std::pow(a, 2) * k.K2 + a * k.K1 + k.K0;
    case 3:
        return std::pow(a, 3) * k.K3 + std::pow(a, 2) * k.K2 + a * k.K1 + k.K0;
    default:
        return a * entered.K0;
    }
}

} // namespace halvex
