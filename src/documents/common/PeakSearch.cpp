#include "documents/common/PeakSearch.h"

#include <cmath>

namespace halvex {
namespace {

// The top of a candidate: the run of equal points [first, last] and where it is listed.
struct Top {
    int first = 0;
    int last = 0;
    int at = 0;
};

// sign +1 searches peaks, -1 valleys: the valley pass is the peak pass on -A. A candidate is
// a point, or a run of equal points, above the point before it and the point after it; a run
// is listed at its middle point (the first of two). A value that is not finite (a derivative
// over a repeated wavelength) is neither a candidate nor a neighbour to measure against, and
// a flank walk ends before it.
bool Candidate(const double *a, int n, int i, double sign, Top &t)
{
    auto v = [&](int k) { return sign * a[k]; };
    if (!std::isfinite(a[i - 1]) || !std::isfinite(a[i]) || !(v(i) > v(i - 1)))
        return false;
    int last = i;
    while (last < n - 1 && a[last + 1] == a[i])
        ++last;
    if (last == n - 1 || !std::isfinite(a[last + 1]) || !(v(i) > v(last + 1)))
        return false;
    t = {i, last, i + (last - i) / 2};
    return true;
}

bool Accepted(const double *a, int n, const Top &t, double sign, const PeakSearchParams &p)
{
    auto v = [&](int k) { return sign * a[k]; };
    auto finite = [&](int k) { return std::isfinite(a[k]); };
    const double top = v(t.first);
    int j = t.first - 1;
    double left = v(j);
    while (j > p.leftWalkLimit && v(j) < top && finite(j - 1) && !(v(j - 1) - p.walkTolerance > v(j))) {
        --j;
        if (v(j) < left)
            left = v(j);
    }
    j = t.last + 1;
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
    Top t;
    for (int i = 1; i <= n - 2; ++i) {
        if (Candidate(a, n, i, sign, t) && Accepted(a, n, t, sign, p)) {
            list.push_back(t.at);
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
