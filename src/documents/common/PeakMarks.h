#pragma once

#include "documents/common/CurveScene.h"

#include <QColor>
#include <QString>

#include <vector>

namespace halvex {

struct CurveScale;
struct DisplayMode;
struct ExportFormats;

// How a curve window labels its found peaks and valleys.
struct PeakMarkStyle {
    QColor peak, valley;
    bool peakDetail = false, valleyDetail = false;
    QString xSuffix; // after the x value of a detail label: "nm-", "s-"
};

// The marks of the found peaks, then valleys: numbered from 1 on through both lists, or the
// point's x ("0.0") and value with the mode's unit when the detail switch is on. A peak's label
// stands above its point where the mode shows peaks upward. An entry at point 1 or outside the
// displayed x range gets no mark (its list row stays).
[[nodiscard]] std::vector<CurveMark> PeakValleyMarks(const double *x, const double *values, const std::vector<int> &peaks,
                                                     const std::vector<int> &valleys, const DisplayMode &mode,
                                                     const ExportFormats &formats, const CurveScale &shown,
                                                     const PeakMarkStyle &style);

} // namespace halvex
