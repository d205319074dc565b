#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"

#include <array>
#include <cstdint>

namespace halvex {

inline constexpr char kMultiSection[] = "Multi WaveLength";

// A multi-wavelength document holds up to fifteen working wavelengths in sixteen slots; the
// last slot is neither stored in the settings nor in a file.
inline constexpr int kMultiMaxWorkWavelengths = 15;
inline constexpr int kMultiSlots = 16;

// The working wavelengths (nm) of a multi-wavelength document and one coefficient for each.
struct MultiSetup {
    int32_t MULTI_WorkWLNo = 0; // 0..15
    std::array<double, kMultiSlots> WorkWaveLength{};
    std::array<double, kMultiSlots> WorkParameter{};
};

// The coefficients a settings box takes.
inline constexpr ValueRange<double> kMultiCoefficientRange{-99999.0, 99999.0};

namespace MultiSettingKeys {

inline constexpr SettingKey<int32_t> WaveLengthNo{kMultiSection, "WaveLength No", 3};
// "WaveLength k" and "Parameter k" of working wavelength k = slot + 1, with their defaults.
[[nodiscard]] SettingKey<double> WaveLength(int slot);
[[nodiscard]] SettingKey<double> Parameter(int slot);
// The last multi-wavelength file saved under a new name; written, never read.
inline constexpr PlainKey FilePath{kMultiSection, "File Path"};

} // namespace MultiSettingKeys

// Reads "WaveLength No" and then each wavelength before its coefficient, by the loader
// convention. A count outside 0..15 is limited to that range: it bounds the working slots.
void LoadMultiSettings(Settings &settings, MultiSetup &setup);
// Writes the count and all fifteen wavelength and coefficient pairs, in the order they are read.
void SaveMultiSettings(Settings &settings, const MultiSetup &setup);

} // namespace halvex
