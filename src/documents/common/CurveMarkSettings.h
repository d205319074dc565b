#pragma once

#include "app/Settings.h"

#include <cstdint>

namespace halvex {

// The peak heights the peak search accepts.
inline constexpr ValueRange<double> kPeakHeightRange{0.0001, 3.0};

// The peak height, colours and search/grid switches of a curve window. Colours are stored as
// red + 256 x green + 65536 x blue.
struct CurveMarkSettings {
    double PeakHeight = 0.001;
    int32_t ScaleColor = 0, CurveColor = 0, MarkColor = 0, PeakColor = 0, ValleyColor = 0;
    bool PeakEnable = false, ValleyEnable = false;
    bool PeakDetailEnable = false, ValleyDetailEnable = false;
    bool GridEnable = false;
};

// The keys of one window's section that hold its CurveMarkSettings, with their built-in defaults.
struct CurveMarkKeys {
    SettingKey<double> PeakHeight;
    SettingKey<int32_t> ScaleColor, CurveColor, MarkColor, PeakColor, ValleyColor;
    SettingKey<bool> PeakEnable, ValleyEnable, PeakDetailEnable, ValleyDetailEnable, GridEnable;
    // A load reads "Peak Height" after the switches instead of before the colours.
    bool peakHeightLast = false;
};

// The set that the wavelength- and time-scan windows keep under the same names and defaults,
// each in its own section.
[[nodiscard]] constexpr CurveMarkKeys CurveMarkKeysOf(const char *section)
{
    return {
        {section, "Peak Height", 0.001, kPeakHeightRange},
        {section, "Scale Color", 16711680}, // blue
        {section, "Curve Color", 255},      // red
        {section, "Mark Color", 8388736},   // purple
        {section, "Peak Color", 8388863},   // pink
        {section, "Valley Color", 32768},   // green
        {section, "Peak Enable", true},
        {section, "Valley Enable", true},
        {section, "Peak Detail Enable", false},
        {section, "Valley Detail Enable", false},
        {section, "Grid Enable", true},
    };
}

// Reads the eleven keys by the loader convention: the colours (scale, curve, mark, peak,
// valley), then the switches (peak, valley, peak detail, valley detail, grid), with the peak
// height first or last as the set says.
void LoadCurveMarkSettings(Settings &settings, const CurveMarkKeys &keys, CurveMarkSettings &marks);

// Writes the colours, then the switches, in the order the load reads them, as a settings
// dialog confirms them; the peak height is not written.
void WriteCurveMarkSettings(Settings &settings, const CurveMarkKeys &keys, const CurveMarkSettings &marks);

} // namespace halvex
