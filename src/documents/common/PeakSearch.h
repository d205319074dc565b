#pragma once

#include <functional>
#include <vector>

namespace halvex {

// What the curve windows choose differently in the peak and valley search.
struct PeakSearchParams {
    double minHeight = 0.001;     // a peak must stand out by more than this on both sides
    bool peaks = true;            // search peaks
    bool valleys = true;          // search valleys
    double walkTolerance = 0.01;  // largest counter-step a flank walk tolerates
    // The left walk stops at this index: 1 keeps index 0 out of the walk (wavelength scan),
    // 0 lets the walk step onto the first point.
    int leftWalkLimit = 1;
};

struct PeakSearchResult {
    std::vector<int> peaks;   // point indices, ascending
    std::vector<int> valleys; // point indices, ascending
};

// Called at each find with the kind and the entry's list position (0-based), so that a
// window can mark it at once.
using PeakFoundCallback = std::function<void(bool isPeak, int listIndex)>;

// Local maxima and minima of values[0..count-1] that stand out by more than minHeight from
// the lowest (highest) point of each flank, walking the flank while it keeps falling
// (rising) within the tolerance. A flat top (bottom) of equal points counts as one point,
// listed at its middle (the first of two middle points). The first and the last point are
// never found, nor a point that is not finite or has a neighbour that is not; a flank walk
// ends before such a point.
[[nodiscard]] PeakSearchResult FindPeaks(const double *values, int count, const PeakSearchParams &params,
                                         const PeakFoundCallback &onFound = {});

} // namespace halvex
