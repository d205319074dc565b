#include "documents/common/PlotMapping.h"

#include "app/NumberText.h"

#include <cmath>

#include <algorithm>

namespace halvex {
namespace {

// Twips far beyond any picture: a position outside them is drawn there.
constexpr double kTwipsLimit = 1e7;

// Whole twips of a position; NaN stays NaN and is never converted.
double WholeTwips(double twips)
{
    if (std::isnan(twips))
        return twips;
    return double(RoundHalfEven(std::clamp(twips, -kTwipsLimit, kTwipsLimit)));
}

// span * part / whole in the drawing's usual order; divided first where the product overflows.
double Scaled(double span, double part, double whole)
{
    const double product = span * part;
    return std::isfinite(product) ? product / whole : span * (part / whole);
}

} // namespace

double PlaceOnSpan(double value, double from, double to, double length)
{
    // Differences of halves: the same result, without overflow for ranges near the double limit.
    return Scaled(length, value / 2 - from / 2, to / 2 - from / 2);
}

double PlotMapping::frameRight() const { return double(RoundHalfEven(width - margins.right)); }

double PlotMapping::frameBottom() const { return double(RoundHalfEven(height - margins.bottom)); }

bool PlotMapping::xUsable() const
{
    return std::isfinite(xStart) && std::isfinite(xEnd) && xEnd > xStart;
}

bool PlotMapping::valueUsable() const { return std::isfinite(valueTop) && std::isfinite(valueBottom); }

double PlotMapping::xToTwips(double x) const
{
    return WholeTwips(PlaceOnSpan(x, xStart, xEnd, width - (margins.left + margins.right)) + margins.left);
}

double PlotMapping::valueToTwips(double value) const
{
    if (value >= valueTop)
        return margins.top;
    if (value <= valueBottom || std::isnan(value))
        return double(RoundHalfEven(height - margins.bottom));
    const float span = float(height - (margins.top + margins.bottom));
    return WholeTwips(PlaceOnSpan(value, valueTop, valueBottom, double(span)) + margins.top);
}

double PlotMapping::twipsToX(double xTwips) const
{
    return xStart + Scaled(xEnd - xStart, xTwips - margins.left, width - (margins.left + margins.right));
}

double PlotMapping::twipsToValue(double yTwips) const
{
    return valueTop - Scaled(valueTop - valueBottom, yTwips - margins.top, height - (margins.top + margins.bottom));
}

bool PlotMapping::insideFrame(double xTwips, double yTwips) const
{
    return xTwips >= margins.left && xTwips <= width - margins.right && yTwips >= margins.top
        && yTwips <= height - margins.bottom;
}

} // namespace halvex
