#pragma once

#include "app/Settings.h"

#include <array>
#include <cstdint>

namespace halvex {

// The peak height, colours and search/grid switches that the wavelength- and time-scan
// windows keep under the same names and defaults, each in its own section.
struct CurveMarkKeys {
    SettingKey<double> PeakHeight;
    SettingKey<int32_t> ScaleColor, CurveColor, MarkColor, PeakColor, ValleyColor;
    SettingKey<bool> PeakEnable, ValleyEnable, PeakDetailEnable, ValleyDetailEnable, GridEnable;
};

[[nodiscard]] constexpr CurveMarkKeys CurveMarkKeysOf(const char *section)
{
    return {
        {section, "Peak Height", 0.001},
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

// Colours are stored as red + 256 x green + 65536 x blue.
struct CurveMarkSettings {
    double PeakHeight = 0.001;
    int32_t ScaleColor = 0, CurveColor = 0, MarkColor = 0, PeakColor = 0, ValleyColor = 0;
    bool PeakEnable = false, ValleyEnable = false;
    bool PeakDetailEnable = false, ValleyDetailEnable = false;
    bool GridEnable = false;
};

// Reads the eleven keys in their order by the loader convention.
void LoadCurveMarkSettings(Settings &settings, const CurveMarkKeys &keys, CurveMarkSettings &s);

// Writes the colours (scale, curve, mark, peak, valley), then the switches (peak, valley, peak
// detail, valley detail, grid) as a settings dialog confirms them; the peak height is not written.
void WriteCurveMarkChoices(Settings &settings, const CurveMarkKeys &keys, const std::array<int32_t, 5> &colors,
                           const bool *switches);

} // namespace halvex
