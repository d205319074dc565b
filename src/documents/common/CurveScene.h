#pragma once

#include "documents/common/AxisTicks.h"
#include "documents/common/PlotMapping.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <vector>

namespace halvex {

// One axis of the frame: its tick ladder and the number formats of its tick and edge values.
struct CurveAxis {
    const TickLadder *ladder = nullptr;
    bool unitCompare = false; // compare ticks in whole scale units (energy, wavelength)
    QString tickFormat;       // "0.000", "0.0", "0"
    QString edgeFormat;       // "#0.0" is written as "0.0"
    double edgeLow = 0;       // the values written at the frame's edges
    double edgeHigh = 0;
};

// A chain of straight segments between consecutive points. A segment is drawn whole when
// both of its points lie in the displayed x range and have finite values, else not at all. The series holds its own
// copy of the points, so a window's arrays may grow or be replaced while it is shown.
struct CurveSeries {
    std::vector<double> x;
    std::vector<double> y;
    QColor color;

    // The first `count` points of two arrays of the window.
    static CurveSeries Copy(const double *x, const double *y, int count, const QColor &color);
    [[nodiscard]] int count() const { return int(std::min(x.size(), y.size())); }
};

// A peak or valley label, its text alone.
struct CurveMark {
    double x = 0;         // data x of the point
    double value = 0;     // data value of the point
    QString text;
    bool detail = false;  // detail texts are written vertically
    bool above = true;    // label above the point (else below)
    QColor color;
};

// One entry of the legend in the picture's right margin: a bar in the curve's colour and a
// title beside it. Entry k stands 500 twips below entry k - 1, so an unused slot leaves a gap.
struct CurveLegendEntry {
    int slot = 0;
    QColor color;
    QString title;
};

// Everything one redraw of a curve picture needs; the window fills it from its state.
struct CurveScene {
    PlotMapping mapping;       // size in twips, margins, displayed ranges
    double minFrameWidth = 1700;
    double minFrameHeight = 1000;
    double minCurveWidth = 2700;  // the curve is left out when the picture is smaller in
    double minCurveHeight = 2000; // both directions
    CurveAxis xAxis;
    CurveAxis valueAxis;
    QString xTitle;
    QString valueTitle;
    QString caption;           // centred above the frame (the time scan's wavelength); may be empty
    QColor scaleColor;
    QColor background = Qt::white;
    bool grid = true;
    QString fontFamily;
    // A printed picture: no background and no size check, texts below the frame half a text
    // height down, the horizontal title below the edge values, lines in device pixels.
    bool printed = false;
    double pixelTwips = 15; // one device pixel in twips
    std::vector<CurveSeries> series;
    std::vector<CurveMark> marks;
    std::vector<CurveLegendEntry> legend; // drawn with the curves, when they fit
    bool legendSetsMargin = false; // the right margin holds the legend and follows the width (SizedMapping)
};

} // namespace halvex
