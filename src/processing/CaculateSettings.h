#pragma once

#include "app/Settings.h"
#include "processing/SpectrumDisplaySettings.h"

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

// The display keys it shares, name and default, with the processed-spectrum windows.
inline constexpr SpectrumDisplayKeys Display = SpectrumDisplayKeysOf(kCaculateSection);
inline const std::array<SettingKey<QString>, 2> FileName{{
    {kCaculateSection, "File name 0", QString()},
    {kCaculateSection, "File name 1", QString()},
}};
inline constexpr std::array<SettingKey<int32_t>, 2> CurveColor{{
    {kCaculateSection, "Curve Color 0", 8421631},
    {kCaculateSection, "Curve Color 1", 8454143},
}};

} // namespace CaculateSettingKeys

// The arithmetic window's load: the 22 keys in their order by the loader convention, without
// putting pairs in order; DataTableEnable is set true.
void LoadCaculateSettings(Settings &settings, CaculateSettings &s, double &peakHeight);

// The write after each settings dialog: 22 keys, "Data Table Enable" last, "Peak Height" not.
void WriteCaculateSettings(Settings &settings, const CaculateSettings &s);

} // namespace halvex
