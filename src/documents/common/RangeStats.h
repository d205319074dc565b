#pragma once

namespace halvex {

// The point that stands for a wavelength: the point that has it, or else the nearest point of
// longer wavelength; a wavelength above every point gives the longest one. Works for points
// stored in descending or ascending wavelength order. 0 when there are no points.
[[nodiscard]] int FindRecordIndexByWavelength(const double *wavelengths, int count, double wavelength);

// Indices first..last (first <= last) that a wavelength range covers; both limits may come
// in either order. Empty (first > last) only when there are no points.
struct IndexRange {
    int first = 0;
    int last = -1;
};
[[nodiscard]] IndexRange RangeByWavelength(const double *wavelengths, int count, double start, double end);

// Index of the highest / lowest value in the range; ties keep the earlier point. The search
// starts from the range's first point. 0 for an empty range.
[[nodiscard]] int FindMaxIndex(const double *values, IndexRange range);
[[nodiscard]] int FindMinIndex(const double *values, IndexRange range);
// Mean of the values in the range; 0 for an empty range.
[[nodiscard]] double AverageOver(const double *values, IndexRange range);

} // namespace halvex
