#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

inline constexpr char kQuaSection[] = "Quantitative Measurement";

// The coefficients K0 to K3 the method dialog takes.
inline constexpr ValueRange<double> kQuaCoefficientRange{-99999.9, 99999.9};

namespace QuaSettingKeys {

// The method keys of section "Quantitative Measurement" with their built-in defaults: a new
// quantitation document reads them when it loads, its method dialog writes them on OK.
inline constexpr SettingKey<int32_t> FittingLine{kQuaSection, "Fitting Line", 0};
inline constexpr SettingKey<int32_t> SampleNumber{kQuaSection, "Sample Number", 2};
inline constexpr SettingKey<int32_t> CurveItem{kQuaSection, "Curve Item", 1};
inline constexpr SettingKey<double> CurveK0{kQuaSection, "Curve K0", 0.0, kQuaCoefficientRange};
inline constexpr SettingKey<double> CurveK1{kQuaSection, "Curve K1", 0.0, kQuaCoefficientRange};
inline constexpr SettingKey<double> CurveK2{kQuaSection, "Curve K2", 0.0, kQuaCoefficientRange};
inline constexpr SettingKey<double> CurveK3{kQuaSection, "Curve K3", 0.0, kQuaCoefficientRange};
inline const SettingKey<QString> ConcUnit{kQuaSection, "Conc Unit", QStringLiteral("mg/ml")};
inline constexpr SettingKey<int32_t> WaveLengthNumber{kQuaSection, "WaveLength Number", 1};
inline constexpr SettingKey<double> WaveLength1{kQuaSection, "WaveLength 1", 546.0, kWavelengthRange};
inline constexpr SettingKey<double> WaveLength2{kQuaSection, "WaveLength 2", 546.0, kWavelengthRange};
inline constexpr SettingKey<double> WaveLength3{kQuaSection, "WaveLength 3", 546.0, kWavelengthRange};
inline constexpr SettingKey<double> WaveLengthPara1{kQuaSection, "WaveLength Para 1", 1.0};
inline constexpr SettingKey<double> WaveLengthPara2{kQuaSection, "WaveLength Para 2", -1.0};
inline constexpr SettingKey<double> WaveLengthPara3{kQuaSection, "WaveLength Para 3", -1.0};
// The unit the user typed that is not in the method dialog's list.
inline constexpr PlainKey CustomConcUnit{kQuaSection, "Custom Conc Unit"};
// The last quantitation file chosen in a save dialog or opened; written, never read.
inline constexpr PlainKey FilePath{kQuaSection, "File Path"};

} // namespace QuaSettingKeys

// The method a new quantitation document takes from the settings file. A key whose text does
// not convert gives its default, as a missing key does.
struct QuaSettings {
    int32_t QUA_FittingLine = 0;
    int32_t QUA_SampleNO = 0;
    int32_t QUA_Curve_Item = 0;
    double QUA_Curve_K0 = 0, QUA_Curve_K1 = 0, QUA_Curve_K2 = 0, QUA_Curve_K3 = 0;
    QString QUA_ConcUnit;
    int32_t QUA_WaveLength_No = 1;
    std::array<double, 3> MethodWaveLength{}; // nm; the third is stored but never measured
    double QUA_WavelengthPara1 = 0, QUA_WavelengthPara2 = 0, QUA_WavelengthPara3 = 0;
};

// Reads the fifteen method keys in their order by the loader convention (a missing or empty
// key gets its default, written back at once); coefficients and wavelengths beyond what the
// method dialog takes read as its limits.
void LoadQuaSettings(Settings &settings, QuaSettings &s);

} // namespace halvex
