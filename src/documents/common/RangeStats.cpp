/*
 * Finds points by wavelength in either storage order and reduces a value array over the index
 * range found. Lookup picks the ascending or descending search from the two ends of the array, and
 * RangeByWavelength orders the two indices it finds. The reducers read values[first..last] without
 * bounds checks, so the range must lie within the array.
 */
#include "documents/common/RangeStats.h"

#include <algorithm>

namespace halvex {
namespace {

int FindInDescending(const double *wl, int n, double w)
{
    // In descending order wl[0] is the longest wavelength, so anything at or above it maps to
    // point 0.
    if (w >= wl[0])
        return 0;
    for (int i = 0; i <= n - 2; ++i) {
        // Example: wl {600, 590, 580} and w 585: at i = 1, 590 > 585 and 580 < 585, so the longer
        // neighbour 590 is chosen.
        if (wl[i] == w || (wl[i] > w && wl[i + 1] < w))
            return i;
    }
    // A wavelength below every point gives the last, shortest point.
    return n - 1;
}

// The mirror image for points stored from short to long wavelength.
int FindInAscending(const double *wl, int n, double w)
{
    if (w >= wl[n - 1])
        return n - 1;
    for (int i = n - 1; i >= 1; --i) {
        // Example: wl {580, 590, 600} and w 585: i = 2 fails because 590 is not below 585; i = 1
        // matches and gives 590.
        if (wl[i] == w || (wl[i] > w && wl[i - 1] < w))
            return i;
    }
    // Below every point: the first, shortest point.
    return 0;
}

} // namespace

int FindRecordIndexByWavelength(const double *wavelengths, int count, double wavelength)
{
    if (!wavelengths || count <= 0)
        return 0;
    // A single point, or a first wavelength not below the last, takes the descending search.
    if (count >= 2 && wavelengths[count - 1] > wavelengths[0])
        return FindInAscending(wavelengths, count, wavelength);
    return FindInDescending(wavelengths, count, wavelength);
}

IndexRange RangeByWavelength(const double *wavelengths, int count, double start, double end)
{
    if (!wavelengths || count <= 0)
        return {};
    // In descending storage the shorter wavelength has the larger index, so the two indices are
    // ordered afterwards.
    const int a = FindRecordIndexByWavelength(wavelengths, count, std::min(start, end));
    const int b = FindRecordIndexByWavelength(wavelengths, count, std::max(start, end));
    return {std::min(a, b), std::max(a, b)};
}

int FindMaxIndex(const double *values, IndexRange range)
{
    if (range.first > range.last)
        return 0;
    int best = range.first;
    for (int i = range.first + 1; i <= range.last; ++i) {
        // The strict comparison keeps the earliest of equal maxima; FindMinIndex does the same for
        // minima.
        if (values[i] > values[best])
            best = i;
    }
    return best;
}

int FindMinIndex(const double *values, IndexRange range)
{
    if (range.first > range.last)
        return 0;
    int best = range.first;
    for (int i = range.first + 1; i <= range.last; ++i) {
        if (values[i] < values[best])
            best = i;
    }
    return best;
}

double AverageOver(const double *values, IndexRange range)
{
    if (range.first > range.last)
        return 0.0;
    double sum = 0.0;
    for (int i = range.first; i <= range.last; ++i)
        sum += values[i];
    // The divisor counts both ends: first 2 and last 5 average 4 values.
    return sum / double(range.last - range.first + 1);
}

} // namespace halvex
