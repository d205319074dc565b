#pragma once

#include "app/Settings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

inline constexpr char kCaculateSection[] = "Spectrum Caculate";

// The arithmetic window's settings and the unit of exchange with its dialog. Element 2 of the
// paths and colours has no key and stays empty. Colours as red + 256 x green + 65536 x blue.
struct CaculateSettings {
    std::array<QString, 3> FileName; // paths of operand 0 and 1
    int16_t DisplayMode = 0;         // 1 absorbance, 2 %T
    double AbsTop = 0, AbsBottom = 0;
    double TransTop = 0, TransBottom = 0;
    double StartWL = 0, EndWL = 0; // nm
    int32_t ResultColor = 0, ScaleColor = 0;
    std::array<int32_t, 3> CurveColor{}; // operand 0 and 1
    int32_t MarkColor = 0, PeakColor = 0, ValleyColor = 0;
    bool PeakEnable = false, ValleyEnable = false;
    bool PeakDetailEnable = false, ValleyDetailEnable = false;
    bool GridEnable = false, DataTableEnable = false;
};

namespace CaculateSettingKeys {

inline constexpr SettingKey<int16_t> DisplayMode{kCaculateSection, "Display Mode", 1};
inline constexpr SettingKey<double> AbsTop{kCaculateSection, "Abs Top", 1.0};
inline constexpr SettingKey<double> AbsBottom{kCaculateSection, "Abs Bottom", 0.0};
inline constexpr SettingKey<double> TransTop{kCaculateSection, "Trans Top", 100.0};
inline constexpr SettingKey<double> TransBottom{kCaculateSection, "Trans Bottom", 0.0};
inline constexpr SettingKey<double> StartWL{kCaculateSection, "Start Wavelength", 190.0};
inline constexpr SettingKey<double> EndWL{kCaculateSection, "End Wavelength", 1100.0};
inline const std::array<SettingKey<QString>, 2> FileName{{
    {kCaculateSection, "File name 0", QString()},
    {kCaculateSection, "File name 1", QString()},
}};
inline constexpr SettingKey<int32_t> ResultColor{kCaculateSection, "Result Color", 33023};
inline constexpr std::array<SettingKey<int32_t>, 2> CurveColor{{
    {kCaculateSection, "Curve Color 0", 8421631},
    {kCaculateSection, "Curve Color 1", 8454143},
}};
inline constexpr SettingKey<int32_t> ScaleColor{kCaculateSection, "Scale Color", 16711680};
inline constexpr SettingKey<int32_t> MarkColor{kCaculateSection, "Mark Color", 8388736};
inline constexpr SettingKey<int32_t> PeakColor{kCaculateSection, "Peak Color", 8388863};
inline constexpr SettingKey<int32_t> ValleyColor{kCaculateSection, "Valley Color", 32768};
inline constexpr SettingKey<bool> PeakEnable{kCaculateSection, "Peak Enable", true};
inline constexpr SettingKey<bool> ValleyEnable{kCaculateSection, "Valley Enable", true};
inline constexpr SettingKey<bool> PeakDetailEnable{kCaculateSection, "Peak Detail Enable", true};
inline constexpr SettingKey<bool> ValleyDetailEnable{kCaculateSection, "Valley Detail Enable", false};
inline constexpr SettingKey<bool> GridEnable{kCaculateSection, "Grid Enable", true};
inline constexpr SettingKey<bool> DataTableEnable{kCaculateSection, "Data Table Enable", true}; // written, never read
inline constexpr SettingKey<double> PeakHeight{kCaculateSection, "Peak Height", 0.01};

} // namespace CaculateSettingKeys

// The arithmetic window's load: the 22 keys in their order by the loader convention, without
// putting pairs in order; DataTableEnable is set true.
void LoadCaculateSettings(Settings &settings, CaculateSettings &s, double &peakHeight);

// The write after each settings dialog: 22 keys, "Data Table Enable" last, "Peak Height" not.
void WriteCaculateSettings(Settings &settings, const CaculateSettings &s);

} // namespace halvex
