#include "documents/common/PlotMapping.h"

#include "app/NumberText.h"

#include <cmath>

namespace halvex {

double PlotMapping::frameRight() const { return double(RoundHalfEven(width - margins.right)); }

double PlotMapping::frameBottom() const { return double(RoundHalfEven(height - margins.bottom)); }

bool PlotMapping::xUsable() const
{
    return std::isfinite(xStart) && std::isfinite(xEnd) && xEnd > xStart;
}

bool PlotMapping::valueUsable() const { return std::isfinite(valueTop) && std::isfinite(valueBottom); }

double PlotMapping::xToTwips(double x) const
{
    const double span = width - (margins.left + margins.right);
    return double(RoundHalfEven(span * (x - xStart) / (xEnd - xStart) + margins.left));
}

double PlotMapping::valueToTwips(double value) const
{
    if (value >= valueTop)
        return margins.top;
    if (value <= valueBottom || std::isnan(value))
        return double(RoundHalfEven(height - margins.bottom));
    const float span = float(height - (margins.top + margins.bottom));
    return double(RoundHalfEven((valueTop - value) * double(span) / (valueTop - valueBottom) + margins.top));
}

double PlotMapping::twipsToX(double xTwips) const
{
    return xStart + (xTwips - margins.left) * (xEnd - xStart) / (width - (margins.left + margins.right));
}

double PlotMapping::twipsToValue(double yTwips) const
{
    return valueTop - (yTwips - margins.top) * (valueTop - valueBottom) / (height - (margins.top + margins.bottom));
}

bool PlotMapping::insideFrame(double xTwips, double yTwips) const
{
    return xTwips >= margins.left && xTwips <= width - margins.right && yTwips >= margins.top
        && yTwips <= height - margins.bottom;
}

} // namespace halvex
