#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "documents/common/CurveMarkSettings.h"

#include <cstdint>

namespace halvex {

inline constexpr char kTsSection[] = "Time Scanning";

namespace TsSettingKeys {

// The keys of section "Time Scanning" with their built-in defaults, in the order the window
// reads them when it loads; its settings dialog writes all but "Peak Height" and "File Path".
inline constexpr SettingKey<double> WorkWL{kTsSection, "Work WaveLength", 546.0, kWavelengthRange};
inline constexpr SettingKey<int32_t> StartSecond{kTsSection, "Start Second", 0};
inline constexpr SettingKey<int32_t> EndSecond{kTsSection, "End Second", 1000};
inline constexpr SettingKey<int32_t> IntervalSecond{kTsSection, "Interval Second", 1}; // an index: 200 ms
inline constexpr SettingKey<int16_t> DisplayMode{kTsSection, "Display Mode", 1};
inline constexpr SettingKey<double> AbsBottom{kTsSection, "Abs Bottom", 0.0};
inline constexpr SettingKey<double> AbsTop{kTsSection, "Abs Top", 3.0};
inline constexpr SettingKey<double> TransBottom{kTsSection, "Trans Bottom", 0.0};
inline constexpr SettingKey<double> TransTop{kTsSection, "Trans Top", 100.0};
inline constexpr CurveMarkKeys Marks = CurveMarkKeysOf(kTsSection);
inline constexpr SettingKey<bool> PrintCurve{kTsSection, "Print Curve", true};
inline constexpr SettingKey<bool> PrintPeakValley{kTsSection, "Print Peak Valley", true};
inline constexpr SettingKey<bool> PrintDataList{kTsSection, "Print Data List", false};
// The last time-scan file saved or opened; written, never read.
inline constexpr PlainKey FilePath{kTsSection, "File Path"};

} // namespace TsSettingKeys

// The settings a time-scan window reads when it loads: the displayed time range and scale
// (which it then takes as its configured ones), the wavelength, the interval index and the
// display, search and print options.
struct TsSettings {
    double WorkWL = 0;
    int32_t StartSecond = 0, EndSecond = 0;
    int32_t IntervalSecond = 0;
    int16_t DisplayMode = 0;
    double AbsBottom = 0, AbsTop = 0;
    double TransBottom = 0, TransTop = 0;
    CurveMarkSettings marks;
    bool PrintCurvePicture = false, PrintPeakValleyData = false, PrintAllData = false;
};

// Reads the 23 keys with defaults in their order by the loader convention (a missing key
// gets its default written back; a text that does not convert gets its default, not written).
void LoadTsSettings(Settings &settings, TsSettings &s);

} // namespace halvex
