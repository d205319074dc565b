#pragma once

#include "app/Blank.h"
#include "app/ValueRange.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// The wavelengths (nm) the instrument offers until one has answered; a wavelength stored in
// config.ini is read within them.
inline constexpr ValueRange<double> kWavelengthRange{190.0, 1100.0};

// What the program knows about the connected instrument. One instance lives for the whole
// run (owned by the main window and handed to whoever needs it); it is never saved as such
// and keeps the values of the last connection after a release.
struct InstrumentState {
    static constexpr int kDarkTableSize = 12;
    static constexpr int kSamplerPositions = 8;
    static constexpr int kBaselinePoints = 912;

    double InstrumentMinWL = kWavelengthRange.lowest;  // nm
    double InstrumentMaxWL = kWavelengthRange.highest; // nm
    int16_t GainLevelCount = 8;
    // Dark (0 %T) energy per gain index; entries 1..GainLevelCount are used.
    std::array<int32_t, kDarkTableSize> DarkEnergyTable{};
    bool SamplerPresent = false;
    // Sampler position k (1..8) is in use at index k - 1; index 8 is unused.
    std::array<bool, kSamplerPositions + 1> SamplerPositionEnabled{{true, true, true, true, true, true, true, true, false}};
    int32_t SamplerZeroPosition = 1;
    int16_t PortId = 0; // serial port on which the instrument last answered
    bool SysBaselineValid = false;
    // The loaded baseline's own range and the points it holds (at most kBaselinePoints).
    double SysBaselineMinWL = 0; // nm
    double SysBaselineMaxWL = 0; // nm
    int32_t SysBaselinePointCount = 0;
    std::array<double, kBaselinePoints> SysBaselineWL{};
    std::array<int32_t, kBaselinePoints> SysBaselineGain{};
    std::array<int32_t, kBaselinePoints> SysBaselineEnergy{};
    QString SysBaselineFileName;
    // The blank and wavelength the windows share: the last blank, whole, and the current
    // instrument wavelength (nm; NaN while not known: a move failed and the instrument did not
    // read its wavelength back).
    Blank FrmMainBlank;
    double FrmMainWaveLength = 0.0;

    // The blank whose reference energy was read at the gain "rezero" chose, where the instrument
    // stands: its dark energy is the table's at that gain (a gain outside the table keeps the dark
    // energy of `before`), its wavelength the shared one.
    [[nodiscard]] Blank blankAtGain(int32_t referenceEnergy, int32_t gain, const Blank &before) const
    {
        const bool inTable = gain >= 0 && gain < kDarkTableSize;
        return {referenceEnergy, inTable ? DarkEnergyTable[size_t(gain)] : before.darkEnergy, gain, FrmMainWaveLength};
    }
};

} // namespace halvex
