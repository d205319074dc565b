#pragma once

#include "app/ValueRange.h"

namespace halvex {

// The values a scale box takes in each display mode.
inline constexpr ValueRange<double> kAbsScaleRange{-0.5, 3.0};
inline constexpr ValueRange<double> kTransScaleRange{-1.0, 200.0};
inline constexpr ValueRange<double> kEnergyScaleRange{0.0, 65535.0};

// The ranges a curve window shows: the x range (nm or s) and the value range of each display
// mode. A window keeps two, the configured and the displayed one, and copies them whole.
struct CurveScale {
    double xStart = 0, xEnd = 0;
    double absBottom = 0, absTop = 0;       // Abs
    double transBottom = 0, transTop = 0;   // %T
    double energyBottom = 0, energyTop = 0; // counts, whole numbers
};

} // namespace halvex
