#pragma once

#include <cstdint>

namespace halvex {

class Settings;

// The settings the wavelength-scan window reads from section "WaveLength Scanning" when it
// loads (the displayed scale and the display, search and colour options).
struct WlsSettings {
    double StartWL = 0, EndWL = 0;
    int32_t IntervalWL = 0;
    int32_t DisplayMode = 0;
    double AbsBottom = 0, AbsTop = 0;
    double TransBottom = 0, TransTop = 0;
    int32_t EnergyBottom = 0, EnergyTop = 0;
    int32_t Energy_Amp = 0, Energy_Filter = 0, Energy_Lamp = 0;
    int32_t WLS_Speed = 0;
    double PeakHeight = 0.001;
    int32_t ScaleColor = 0, CurveColor = 0, MarkColor = 0, PeakColor = 0, ValleyColor = 0;
    bool PeakEnable = false, ValleyEnable = false;
    bool PeakDetailEnable = false, ValleyDetailEnable = false;
    bool GridEnable = false, SmoothEnable = false;
};

extern const char *const kWlsSection; // "WaveLength Scanning"

// Reads the 26 keys in their order by the loader convention, then puts every pair (range,
// scales) in order so that a stored start above its end still gives a curve.
void LoadWlsSettings(Settings &settings, WlsSettings &s);

} // namespace halvex
