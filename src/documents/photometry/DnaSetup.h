#pragma once

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/TextExport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace halvex {

inline constexpr char kDnaSection[] = "DNA/Protein Test";

// The analysis set-up of a DNA/protein document: WL. 1, WL. 2 and the reference wavelength
// (nm; slot 3 is never set), the factors F1 to F4 and the mode (1 Mode 1, 2 Mode 2, 3 Custom).
struct DnaSetup {
    std::array<double, 4> AnalysisWaveLength{};
    double DNA_F1 = 0, DNA_F2 = 0, DNA_F3 = 0, DNA_F4 = 0;
    double DNA_Option = 0;
};

namespace DnaSettingKeys {

inline constexpr SettingKey<double> F1{kDnaSection, "F1", 62.9};
inline constexpr SettingKey<double> F2{kDnaSection, "F2", 36.0};
inline constexpr SettingKey<double> F3{kDnaSection, "F3", 1552.0};
inline constexpr SettingKey<double> F4{kDnaSection, "F4", 757.3};
inline constexpr SettingKey<double> WaveLength1{kDnaSection, "WaveLength 1", 260.0, kWavelengthRange};
inline constexpr SettingKey<double> WaveLength2{kDnaSection, "WaveLength 2", 280.0, kWavelengthRange};
inline constexpr SettingKey<double> WaveLengthReference{kDnaSection, "WaveLength Reference", 320.0, kWavelengthRange};
inline constexpr SettingKey<double> ItemOption{kDnaSection, "Item Option", 1.0};
// The last DNA/protein file opened or saved; written, never read.
inline constexpr PlainKey FilePath{kDnaSection, "File Path"};

} // namespace DnaSettingKeys

// Reads the eight set-up keys in their order by the loader convention.
void LoadDnaSettings(Settings &settings, DnaSetup &setup);
// Writes the eight keys as the settings dialog's OK does: numbers in the general format, the
// mode `selectedMode` as a whole number.
void SaveDnaSettings(Settings &settings, const DnaSetup &setup, int32_t selectedMode);

// The DNA, protein and ratio formulas with the decimal separator and multiplication sign of
// `formats` (general number text for the factors): the factors "×62.9" in the exports, "×(62.9)"
// in the printed form.
[[nodiscard]] QStringList DnaFormulaLines(const DnaSetup &setup, bool printedForm, const ExportFormats &formats = {});

// The presets of Mode 1 and Mode 2.
struct DnaPreset {
    int32_t mode;
    std::array<double, 3> wavelengths; // WL. 1, WL. 2, Ref. WL. (nm)
    std::array<double, 4> factors;     // F1 to F4
};
inline constexpr DnaPreset kDnaMode1{1, {260.0, 280.0, 320.0}, {62.9, 36.0, 1552.0, 757.3}};
inline constexpr DnaPreset kDnaMode2{2, {260.0, 230.0, 320.0}, {49.1, 3.48, 183.0, 75.8}};

// The text a wavelength box shows after it lost the focus: limited to [minWL, maxWL] with one
// decimal; a text that is not a number gives the minimum.
[[nodiscard]] QString CheckAnalysisWavelengthText(const QString &text, double minWL, double maxWL);
// The three wavelengths as OK takes them: empty when one is not a number or two are equal.
[[nodiscard]] std::optional<std::array<double, 3>> ReadAnalysisWavelengths(const QString &wl1, const QString &wl2,
                                                                         const QString &reference);

} // namespace halvex
