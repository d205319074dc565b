#pragma once

#include "documents/common/AxisTicks.h"
#include "documents/common/CurveScale.h"
#include "documents/common/ZoomMath.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

struct ExportFormats;

// One display mode of a curve window (1 absorbance, 2 transmittance, 3 energy): its value axis,
// the limits of "Zoom In", the rubber band's least span, its titles, and how its values are
// written and computed from the energies.
struct DisplayMode {
    int number = 0;
    const TickLadder &(*ladder)() = nullptr;
    bool unitCompare = false;  // ticks compared in whole scale units
    QString axisFormat;        // tick and edge values
    double lowLimit = 0, highLimit = 0;
    double minZoomSpan = 0;
    int titleString = 0;       // axis title and report head
    QString printedTitle;      // the value axis of the printed curve
    QString unit;              // after a detailed mark's value: "Abs", "%T", none
    bool peaksPointUp = false; // a peak's label stands above the point
    const QString ExportFormats::*format = nullptr; // null: whole numbers, halves to even
    double CurveScale::*bottom = nullptr;
    double CurveScale::*top = nullptr;
    double (*fromEnergies)(int32_t sample, int32_t reference, int32_t dark) = nullptr;

    // A value as the cursor readout, list and marks show it.
    [[nodiscard]] QString valueText(double value, const ExportFormats &formats) const;
    // The value pattern of the rubber band ("" rounds to whole numbers).
    [[nodiscard]] QString valuePattern(const ExportFormats &formats) const;
    // A stored range end as a scale box shows it; whole-number modes drop the fraction.
    [[nodiscard]] QString scaleText(double value, const ExportFormats &formats) const;
    // Stores a displayed value range; whole-number modes drop the fraction.
    void setRange(CurveScale &scale, double bottomValue, double topValue) const;
};

// The modes of the wavelength scan and the processed spectra: absorbance, transmittance, energy.
[[nodiscard]] const std::vector<DisplayMode> &SpectrumDisplayModes();

// The mode with the number, or null (a window in no known mode draws the frame only).
[[nodiscard]] const DisplayMode *FindDisplayMode(const std::vector<DisplayMode> &modes, int number);

// A rubber band's rules for the value axis of a mode: its display format and least span; with
// no mode the value range stays. The x rules are left at their defaults for the window to set.
[[nodiscard]] RubberBandRules ValueZoomRules(const DisplayMode *mode, const ExportFormats &formats);

// The mode with the number; an unknown number gives the first mode (absorbance).
[[nodiscard]] const DisplayMode &DisplayModeOrFirst(const std::vector<DisplayMode> &modes, int number);

} // namespace halvex
