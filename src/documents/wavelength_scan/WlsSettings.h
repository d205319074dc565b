#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "documents/common/CurveScale.h"
#include "documents/common/CurveMarkSettings.h"
#include "documents/common/SpectrumFiles.h"

#include <cstdint>

namespace halvex {

inline constexpr char kWlsSection[] = "WaveLength Scanning";

namespace WlsSettingKeys {

// The keys of section "WaveLength Scanning" with their built-in defaults: the window reads
// them when it loads, its settings dialog writes them on OK.
inline constexpr SettingKey<double> StartWL{kWlsSection, "Start WaveLength", 350.0, kWavelengthRange};
inline constexpr SettingKey<double> EndWL{kWlsSection, "End WaveLength", 1100.0, kWavelengthRange}; // read as a whole number
inline constexpr SettingKey<int32_t> IntervalWL{kWlsSection, "Interval WaveLength", 1};
inline constexpr SettingKey<int32_t> DisplayMode{kWlsSection, "Display Mode", 1};
inline constexpr SettingKey<double> AbsBottom{kWlsSection, "Abs Bottom", 0.0, kAbsScaleRange};
inline constexpr SettingKey<double> AbsTop{kWlsSection, "Abs Top", 3.0, kAbsScaleRange};
inline constexpr SettingKey<double> TransBottom{kWlsSection, "Trans Bottom", 0.0, kTransScaleRange};
inline constexpr SettingKey<double> TransTop{kWlsSection, "Trans Top", 100.0, kTransScaleRange};
inline constexpr SettingKey<int32_t> EnergyBottom{kWlsSection, "Energy Bottom", 0, {0, 65535}};
inline constexpr SettingKey<int32_t> EnergyTop{kWlsSection, "Energy Top", 65535, {0, 65535}};
inline constexpr SettingKey<int32_t> EnergyAmp{kWlsSection, "Energy Amp", 1};
inline constexpr SettingKey<int32_t> EnergyFilter{kWlsSection, "Energy Filter", 1};
inline constexpr SettingKey<int32_t> EnergyLamp{kWlsSection, "Energy Lamp", 1};
inline constexpr SettingKey<int32_t> QuickSpeed{kWlsSection, "Quick Speed", 1};
inline constexpr CurveMarkKeys Marks = CurveMarkKeysOf(kWlsSection);
inline constexpr SettingKey<bool> SmoothEnable{kWlsSection, "Smooth Enable", true};
// Stored by the settings dialog, read by nothing: a new window starts with its print flags off.
inline constexpr PlainKey PrintCurve{kWlsSection, "Print Curve"};
inline constexpr PlainKey PrintPeakValley{kWlsSection, "Print Peak Valley"};
inline constexpr PlainKey PrintDataList{kWlsSection, "Print Data List"};
// The last wavelength-scan file opened or saved; the processing windows' dialogs start there.
inline constexpr PlainKey FilePath = WlsFilePathKey;

} // namespace WlsSettingKeys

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
    CurveMarkSettings marks;
    bool SmoothEnable = false;
};

// Reads the 26 keys in their order by the loader convention, then puts every pair (range,
// scales) in order so that a stored start above its end still gives a curve.
void LoadWlsSettings(Settings &settings, WlsSettings &s);

} // namespace halvex
