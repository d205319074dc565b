#include "documents/quantitation/QuaFileFactors.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvex {
namespace {

constexpr int kSlots = QuaFileParam::kStdAbsValues;
constexpr size_t kFactor1Slot = 3, kFactor2Slot = 4, kReadingSlot = 5;

double &Slot(QuaFileParam &p, size_t slot, size_t j) { return p.StdAbs[slot + kSlots * j]; }
double Slot(const QuaFileParam &p, size_t slot, size_t j) { return p.StdAbs[slot + kSlots * j]; }

// Equal but for the rounding of a product or two.
bool Agrees(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

// The two readings and the weighted value of a measured standard or a sample.
struct Reading {
    double a1, a2, weighted;
};

std::vector<Reading> ReadingsOf(const QuaFileContents &file)
{
    std::vector<Reading> out;
    const QuaFileParam &p = file.param;
    for (size_t j = 0; j < size_t(QuaFileParam::kStandards); ++j)
        if (p.StdAbsMeasured[j])
            out.push_back({Slot(p, 0, j), Slot(p, 1, j), Slot(p, 2, j)});
    for (const QuaFileRecord &r : file.records)
        out.push_back({r.Abs[0], r.Abs[1], r.Abs[2]});
    return out;
}

bool Weighs(const Reading &r, const QuaFactors &f)
{
    return Agrees(r.a1 * f.factor1 + r.a2 * f.factor2, r.weighted);
}

bool WeighsAll(const std::vector<Reading> &readings, const QuaFactors &f)
{
    return std::isfinite(f.factor1) && std::isfinite(f.factor2)
           && std::all_of(readings.begin(), readings.end(), [&](const Reading &r) { return Weighs(r, f); });
}

// Zero with its sign bit clear: what a slot holds that nothing was written to.
bool PlainZero(double v)
{
    return v == 0 && !std::signbit(v);
}

std::optional<QuaFactors> StampedFactors(const QuaFileParam &p)
{
    const double slot1 = Slot(p, kFactor1Slot, 0), slot2 = Slot(p, kFactor2Slot, 0);
    if ((PlainZero(slot1) && PlainZero(slot2)) || !std::isfinite(slot1) || !std::isfinite(slot2))
        return std::nullopt;
    const QuaFactors f{slot1 == 0 ? 0.0 : slot1, slot2 == 0 ? 0.0 : slot2}; // a stamped -0 is 0
    const bool two = p.WaveLengthNo == 2;
    for (size_t j = 0; j < size_t(QuaFileParam::kStandards); ++j) {
        if (Slot(p, kFactor1Slot, j) != f.factor1 || Slot(p, kFactor2Slot, j) != f.factor2)
            return std::nullopt;
        if (!p.StdAbsMeasured[j])
            continue;
        const double a1 = Slot(p, kReadingSlot, j);
        const bool weighted = two ? a1 == Slot(p, 0, j) && Weighs({a1, Slot(p, 1, j), Slot(p, 2, j)}, f)
                                  : Agrees(a1 * f.factor1, Slot(p, 0, j));
        if (!weighted)
            return std::nullopt;
    }
    return f;
}

// A factor that differs from a number of twelve significant digits by rounding only is that number.
double Rounded(double v)
{
    return QString::number(v, 'g', 12).toDouble();
}

// The factors that weigh every reading, solved from the two readings read in the most different
// proportions at the two wavelengths.
std::optional<QuaFactors> FactorsOfReadings(const std::vector<Reading> &readings)
{
    double bestDet = 0;
    const Reading *first = nullptr, *second = nullptr;
    for (size_t i = 0; i < readings.size(); ++i) {
        for (size_t k = i + 1; k < readings.size(); ++k) {
            const Reading &a = readings[i], &b = readings[k];
            const double det = a.a1 * b.a2 - a.a2 * b.a1;
            if (std::fabs(det) > std::fabs(bestDet)) {
                bestDet = det;
                first = &a;
                second = &b;
            }
        }
    }
    // Readings in one proportion (within rounding) leave the factors open.
    if (!first || std::fabs(bestDet) <= 1e-9 * std::hypot(first->a1, first->a2) * std::hypot(second->a1, second->a2))
        return std::nullopt;
    const QuaFactors solved{(first->weighted * second->a2 - second->weighted * first->a2) / bestDet,
                            (first->a1 * second->weighted - second->a1 * first->weighted) / bestDet};
    const QuaFactors rounded{Rounded(solved.factor1), Rounded(solved.factor2)};
    if (WeighsAll(readings, rounded))
        return rounded;
    if (WeighsAll(readings, solved))
        return solved;
    return std::nullopt;
}

} // namespace

// A file holds finite numbers only: factors that are not are stored as two +0, which tell
// nothing, as a reading that is not is stored as 0.
void StampFactors(QuaFileParam &p, const QuaFactors &factors)
{
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const bool told = std::isfinite(factors.factor1) && std::isfinite(factors.factor2);
    const auto stamp = [told](double factor) { return !told ? 0.0 : factor == 0 ? -0.0 : factor; };
    const bool two = p.WaveLengthNo == 2;
    for (size_t j = 0; j < size_t(QuaFileParam::kStandards); ++j) {
        Slot(p, kFactor1Slot, j) = stamp(factors.factor1);
        Slot(p, kFactor2Slot, j) = stamp(factors.factor2);
        const double value = Slot(p, 0, j);
        Slot(p, kReadingSlot, j) = finite(two ? value : value / factors.factor1);
    }
}

std::optional<QuaFactors> FactorsOfFile(const QuaFileContents &file)
{
    if (const std::optional<QuaFactors> stamped = StampedFactors(file.param))
        return stamped;
    if (file.param.WaveLengthNo == 2)
        return FactorsOfReadings(ReadingsOf(file));
    return std::nullopt;
}

} // namespace halvex
