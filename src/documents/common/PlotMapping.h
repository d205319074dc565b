#pragma once

#include <cstdint>

namespace halvex {

// Distances of the plot frame from the picture's edges, in twips.
struct PlotMargins {
    double left = 1200;
    double top = 300;
    double right = 500;
    double bottom = 700;
};

// Where `value` lies on a stretch `length` twips long whose ends stand for `from` (at 0) and
// `to` (at length): length × (value − from) / (to − from), worked out so that no finite values
// overflow (a range near the largest double included); not rounded.
[[nodiscard]] double PlaceOnSpan(double value, double from, double to, double length);

// Screen pictures count 15 twips to a pixel; a printer has dpi / 1440 dots per twip.
constexpr double kTwipsPerScreenPixel = 15.0;

// The mapping of a curve picture: data (x, value) <-> twips (origin top-left, y down).
// Device coordinates are twips times devicePerTwip.
struct PlotMapping {
    double width = 0;  // picture width in twips
    double height = 0; // picture height in twips
    PlotMargins margins;
    double xStart = 0, xEnd = 0;         // displayed x range (nm or s)
    double valueTop = 0, valueBottom = 0; // displayed value range

    // The frame's edges; right and bottom rounded to whole twips, halves to even.
    [[nodiscard]] double frameLeft() const { return margins.left; }
    [[nodiscard]] double frameTop() const { return margins.top; }
    [[nodiscard]] double frameRight() const;
    [[nodiscard]] double frameBottom() const;

    // True when the x range can place points (finite, end above start).
    [[nodiscard]] bool xUsable() const;
    // True when the value range is finite (a reversed range still places points on the edges).
    [[nodiscard]] bool valueUsable() const;

    // Whole twips, halves to even. x outside the range is placed outside the frame, at most
    // 1e7 twips away (a NaN x gives NaN); values outside the range sit on an edge.
    [[nodiscard]] double xToTwips(double x) const;
    [[nodiscard]] double valueToTwips(double value) const;
    // Inverses, used by the cursor readout and the rubber band (not rounded).
    [[nodiscard]] double twipsToX(double xTwips) const;
    [[nodiscard]] double twipsToValue(double yTwips) const;

    // Whether a twips point lies in the frame (edges included; right and bottom unrounded).
    [[nodiscard]] bool insideFrame(double xTwips, double yTwips) const;
};

} // namespace halvex
