#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "documents/common/CurveScale.h"
#include "documents/common/CurveMarkSettings.h"

#include <QString>

#include <cstdint>

namespace halvex {

inline constexpr char kSmoothSection[] = "Spectrum Smooth";
inline constexpr char kDevSection[] = "Spectrum Dev";

// The display record of every processed-spectrum window and of its display options dialog.
// Colours are stored as red + 256 x green + 65536 x blue.
struct SpectrumDisplaySettings {
    int16_t DisplayMode = 0; // 1 absorbance, 2 transmittance
    double AbsTop = 0, AbsBottom = 0;
    double TransTop = 0, TransBottom = 0; // %T
    double StartWL = 0, EndWL = 0;        // nm
    int32_t ResultColor = 0;
    CurveMarkSettings marks{0.0}; // no peak height until one is read
    bool DataTableEnable = false;
};

// The keys of one processed-spectrum window's section with their built-in defaults; the
// smoothing and derivative windows use the same keys in their own sections.
struct SpectrumDisplayKeys {
    SettingKey<int16_t> DisplayMode;
    SettingKey<double> AbsTop, AbsBottom, TransTop, TransBottom, StartWL, EndWL;
    SettingKey<int32_t> ResultColor;
    CurveMarkKeys marks;              // "Peak Height" read after the switches
    SettingKey<bool> DataTableEnable; // written by the options dialog, never read
};

[[nodiscard]] constexpr SpectrumDisplayKeys SpectrumDisplayKeysOf(const char *section)
{
    return {
        {section, "Display Mode", 1},
        {section, "Abs Top", 1.0, kAbsScaleRange},
        {section, "Abs Bottom", 0.0, kAbsScaleRange},
        {section, "Trans Top", 100.0, kTransScaleRange},
        {section, "Trans Bottom", 0.0, kTransScaleRange},
        {section, "Start Wavelength", 190.0, kWavelengthRange},
        {section, "End Wavelength", 1100.0, kWavelengthRange},
        {section, "Result Color", 33023},
        {
            {section, "Peak Height", 0.01, kPeakHeightRange},
            {section, "Scale Color", 16711680},
            {section, "Curve Color", 255},
            {section, "Mark Color", 8388736},
            {section, "Peak Color", 8388863},
            {section, "Valley Color", 32768},
            {section, "Peak Enable", true},
            {section, "Valley Enable", true},
            {section, "Peak Detail Enable", true},
            {section, "Valley Detail Enable", false},
            {section, "Grid Enable", true},
            true,
        },
        {section, "Data Table Enable", true},
    };
}

// Visits the seven scale keys of a section, in their order, with the record's fields of the
// same names (every processing window's record has them).
template <typename Record, typename Visit>
void VisitDisplayScale(const SpectrumDisplayKeys &k, Record &s, Visit &&visit)
{
    visit(k.DisplayMode, s.DisplayMode);
    visit(k.AbsTop, s.AbsTop);
    visit(k.AbsBottom, s.AbsBottom);
    visit(k.TransTop, s.TransTop);
    visit(k.TransBottom, s.TransBottom);
    visit(k.StartWL, s.StartWL);
    visit(k.EndWL, s.EndWL);
}

inline constexpr SpectrumDisplayKeys SmoothSettingKeys = SpectrumDisplayKeysOf(kSmoothSection);
inline constexpr SpectrumDisplayKeys DevSettingKeys = SpectrumDisplayKeysOf(kDevSection);
// The derivative window's source name, read between "End Wavelength" and "Result Color".
inline const SettingKey<QString> DevFileNameKey{kDevSection, "File name", QString()};
// The last processed-spectrum file saved by any processing window.
inline constexpr PlainKey ProcessedFilePathKey{kSmoothSection, "File Path"};

// The loads of the smoothing and derivative windows: every key in its order by the loader
// convention, "Peak Height" last, without putting pairs in order; DataTableEnable is set true
// (every new window shows its pane).
void LoadSmoothSettings(Settings &settings, SpectrumDisplaySettings &s);
void LoadDevSettings(Settings &settings, SpectrumDisplaySettings &s, QString &sourceFileName);

// The options dialogs' writes of all 19 display keys ("Peak Height" is not among them). The
// smoothing window writes "Curve Color" before "Result Color", the derivative window after it.
void WriteSmoothSettings(Settings &settings, const SpectrumDisplaySettings &s);
void WriteDevSettings(Settings &settings, const SpectrumDisplaySettings &s);

} // namespace halvex
