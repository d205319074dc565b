#pragma once

#include "app/Settings.h"
#include "processing/SpectrumDisplaySettings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

inline constexpr char kCompareSection[] = "Spectrum Compare";

// Slots 0 to 9 of the compare window hold files; element 10 exists and is never used.
inline constexpr int kCompareSlots = 10;

// The compare window's settings and the unit of exchange with its dialog. Colours as
// red + 256 x green + 65536 x blue.
struct CompareSettings {
    std::array<QString, 11> FileName; // "" = empty slot
    std::array<int32_t, 11> CurveColor{};
    int16_t DisplayMode = 0; // 1 absorbance, 2 %T
    double AbsTop = 0, AbsBottom = 0;
    double TransTop = 0, TransBottom = 0;
    double StartWL = 0, EndWL = 0; // nm
    int32_t ScaleColor = 0;
    bool GridEnable = false;
};

namespace CompareSettingKeys {

// The built-in curve colour of each slot; slot 3 has slot 1's light yellow.
inline constexpr std::array<int32_t, kCompareSlots> DefaultCurveColor{
    8421631, 8454143, 8454016, 8454143, 33023, 16744703, 8388736, 32768, 8388863, 16744448};

// The scale, "Scale Color" and "Grid Enable" keys are the processed-spectrum windows' display
// keys, name and default; this section has none of the others.
inline constexpr SpectrumDisplayKeys Display = SpectrumDisplayKeysOf(kCompareSection);
inline const std::array<SettingKey<QString>, kCompareSlots> FileName{{
    {kCompareSection, "File name 0", QString()}, {kCompareSection, "File name 1", QString()},
    {kCompareSection, "File name 2", QString()}, {kCompareSection, "File name 3", QString()},
    {kCompareSection, "File name 4", QString()}, {kCompareSection, "File name 5", QString()},
    {kCompareSection, "File name 6", QString()}, {kCompareSection, "File name 7", QString()},
    {kCompareSection, "File name 8", QString()}, {kCompareSection, "File name 9", QString()},
}};
inline constexpr std::array<SettingKey<int32_t>, kCompareSlots> CurveColor{{
    {kCompareSection, "Curve Color 0", DefaultCurveColor[0]}, {kCompareSection, "Curve Color 1", DefaultCurveColor[1]},
    {kCompareSection, "Curve Color 2", DefaultCurveColor[2]}, {kCompareSection, "Curve Color 3", DefaultCurveColor[3]},
    {kCompareSection, "Curve Color 4", DefaultCurveColor[4]}, {kCompareSection, "Curve Color 5", DefaultCurveColor[5]},
    {kCompareSection, "Curve Color 6", DefaultCurveColor[6]}, {kCompareSection, "Curve Color 7", DefaultCurveColor[7]},
    {kCompareSection, "Curve Color 8", DefaultCurveColor[8]}, {kCompareSection, "Curve Color 9", DefaultCurveColor[9]},
}};

} // namespace CompareSettingKeys

// The compare window's load: the 24 keys in their order by the loader convention (slots 0 to 9
// only), without putting pairs in order.
void LoadCompareSettings(Settings &settings, CompareSettings &s);

// The write at the end of each settings exchange: the same 24 keys in the same order.
void WriteCompareSettings(Settings &settings, const CompareSettings &s);

} // namespace halvex
