#include "documents/common/PeakSearch.h"

#include <cmath>

namespace halvex {
namespace {

// sign +1 searches peaks, -1 valleys: the valley pass is the peak pass on -A. A value that is
// not finite (a derivative over a repeated wavelength) is neither a candidate nor a neighbour
// to measure against, and a flank walk ends before it.
bool Accepted(const double *a, int n, int i, double sign, const PeakSearchParams &p)
{
    auto v = [&](int k) { return sign * a[k]; };
    auto finite = [&](int k) { return std::isfinite(a[k]); };
    const double top = v(i);
    if (!finite(i - 1) || !finite(i) || !finite(i + 1) || !(top > v(i - 1) && top > v(i + 1)))
        return false;
    int j = i - 1;
    double left = v(j);
    while (j > p.leftWalkLimit && v(j) < top && finite(j - 1) && !(v(j - 1) - p.walkTolerance > v(j))) {
        --j;
        if (v(j) < left)
            left = v(j);
    }
    j = i + 1;
    double right = v(j);
    while (j < n - 1 && v(j) < top && finite(j + 1) && !(v(j + 1) - p.walkTolerance > v(j))) {
        ++j;
        if (v(j) < right)
            right = v(j);
    }
    return top - left > p.minHeight && top - right > p.minHeight;
}

void Pass(const double *a, int n, double sign, const PeakSearchParams &p, std::vector<int> &list,
          const PeakFoundCallback &onFound)
{
    for (int i = 1; i <= n - 2; ++i) {
        if (Accepted(a, n, i, sign, p)) {
            list.push_back(i);
            if (onFound)
                onFound(sign > 0, int(list.size()) - 1);
        }
    }
}

} // namespace

PeakSearchResult FindPeaks(const double *values, int count, const PeakSearchParams &params,
                           const PeakFoundCallback &onFound)
{
    PeakSearchResult result;
    if (!values || count < 3)
        return result;
    if (params.peaks)
        Pass(values, count, 1.0, params, result.peaks, onFound);
    if (params.valleys)
        Pass(values, count, -1.0, params, result.valleys, onFound);
    return result;
}

} // namespace halvex
