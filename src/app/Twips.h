#pragma once

#include <cmath>

namespace halvex {

// Window and control lengths are kept in twips (1/1440 inch). On screen 15 twips are one
// pixel; on a printer twips × dpi / 1440 device units.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kScreenTwipsPerPixel = 15.0;

[[nodiscard]] inline int TwipsToPixels(double twips)
{
    return int(std::lround(twips / kScreenTwipsPerPixel));
}

[[nodiscard]] inline double PixelsToTwips(double pixels)
{
    return pixels * kScreenTwipsPerPixel;
}

} // namespace halvex
