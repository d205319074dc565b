#pragma once

#include "documents/common/DisplayModes.h"
#include "documents/common/PlotMapping.h"
#include "documents/common/ZoomMath.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

// The time-scan picture leaves room above the frame for the wavelength caption.
inline constexpr PlotMargins kTsPlotMargins{1200, 500, 500, 700};

// A time to the nearest whole second, halves to even, within the range of a stored second.
[[nodiscard]] int32_t WholeSecond(double seconds);

// The format of the time axis's tick labels: tenths below a one-second step.
[[nodiscard]] QString TimeTickFormat(double startSecond, double endSecond);

// A displayed time range in whole seconds, as large as a file's times may be.
struct TimeRange {
    double start = 0;
    double end = 0;
};

// The time range that holds a time scan's points: the whole-second range they were planned
// over, its end run on when the latest point lies past it at the record list's precision (a
// tenth of a second) to the first whole second that holds that point at that precision (the
// whole second at or past the time the list shows), its start back to the whole second that
// holds the earliest point when that lies before it (a file's points may). Points keep the time
// they were read: one read on schedule is late by its reading only, a few milliseconds, and
// keeps the plan's range; one read later (an instrument slower than the interval) widens it, to
// the same end whatever the points before it. Every finite time is held, however far from the
// plan; a time that is no number widens nothing.
[[nodiscard]] TimeRange RangeHoldingPoints(TimeRange plan, const std::vector<double> &times, int count);

// Where a point read at `time` is drawn on a range ending at `end`: on the end when it lies
// past it by no more than the record list shows, else at its time.
[[nodiscard]] double TimeOnAxis(double time, double end);

// "Zoom In" on the time axis: both ends widened to the time ladder's step, then rounded to
// whole seconds (halves to even); never past `limits` (what Zoom Window shows, which holds
// every point), whose start counts as 0 s where it lies later. A range too long for the
// ladder's steps stays.
[[nodiscard]] TimeRange WidenTimeRange(TimeRange range, AxisRange limits);

// The time scan's display modes: absorbance and transmittance as in a spectrum, but a rubber
// band may narrow them to 0.0001 Abs and 0.01 %T.
[[nodiscard]] const std::vector<DisplayMode> &TsDisplayModes();

// How a rubber band zooms a time scan: times to whole seconds, a band whose ends round to the
// same second refused; values as the mode gives them; any other mode keeps its value range.
[[nodiscard]] RubberBandRules TsRubberBandRules(int displayMode, const ExportFormats &formats);

// The cursor's time readout: the whole second (halves to even) between two blanks; empty for a
// position that maps to no time.
[[nodiscard]] QString TsSecondReadout(double seconds);

} // namespace halvex
