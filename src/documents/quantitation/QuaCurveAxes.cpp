/*
 * Derives the axis ranges of the standard-curve picture from the largest values of the standards
 * in use.
 */
#include "documents/quantitation/QuaCurveAxes.h"

#include <algorithm>

namespace halvex {
namespace {

double MaxOfEntries(const std::array<double, QuaStandardTable::kEntries> &v, int stdCount)
{
    // stdCount 0 reads entry 0 alone; a count above kEntries is limited to the table.
    const int count = std::clamp(stdCount, 1, QuaStandardTable::kEntries);
    return *std::max_element(v.begin(), v.begin() + count);
}

} // namespace

double NiceCeiling(double x)
{
    // For example, 250 gives step 100, and 300 is the first multiple above it. An exact 300 gives
    // 400, because the result must be strictly above x.
    const double step = x >= 1000 ? 1000 : x >= 100 ? 100 : x >= 10 ? 10 : x >= 1 ? 1 : 0.1;
    for (int k = 1; k <= 10; ++k) {
        if (k * step > x)
            return k * step;
    }
    return 0;
}

double MaxStandardAbs(const QuaStandardTable &t, int stdCount, int32_t waveLengthNo)
{
    return MaxOfEntries(t.StdAbs[size_t(CurveAbsIndex(waveLengthNo))], stdCount);
}

double MaxStandardConc(const QuaStandardTable &t, int stdCount)
{
    return MaxOfEntries(t.StdConc, stdCount);
}

} // namespace halvex
