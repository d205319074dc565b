/*
 * Binds the multi-wavelength set-up to the "Multi WaveLength" settings section. Each slot gets
 * keys with its default and range, and loading or saving covers the count and fifteen
 * wavelength/coefficient pairs inside one settings batch.
 */
#include "documents/photometry/MultiSetup.h"

#include <algorithm>

namespace halvex {
namespace {

// The arrays are indexed by slot 0 to 14, so a slot outside that range has no key.
constexpr const char *kWaveLengthKeys[kMultiMaxWorkWavelengths] = {
    "WaveLength 1", "WaveLength 2", "WaveLength 3", "WaveLength 4", "WaveLength 5",
    "WaveLength 6", "WaveLength 7", "WaveLength 8", "WaveLength 9", "WaveLength 10",
    "WaveLength 11", "WaveLength 12", "WaveLength 13", "WaveLength 14", "WaveLength 15"};
constexpr const char *kParameterKeys[kMultiMaxWorkWavelengths] = {
    "Parameter 1", "Parameter 2", "Parameter 3", "Parameter 4", "Parameter 5",
    "Parameter 6", "Parameter 7", "Parameter 8", "Parameter 9", "Parameter 10",
    "Parameter 11", "Parameter 12", "Parameter 13", "Parameter 14", "Parameter 15"};

// Slot 0 defaults to 700, slot 1 to 600, and every later slot to 500.
double DefaultWaveLength(int slot) { return slot == 0 ? 700.0 : slot == 1 ? 600.0 : 500.0; }

} // namespace

namespace MultiSettingKeys {

SettingKey<double> WaveLength(int slot) { return {kMultiSection, kWaveLengthKeys[slot], DefaultWaveLength(slot), kWavelengthRange}; }
// Every coefficient defaults to 1.0 within the coefficient range.
SettingKey<double> Parameter(int slot) { return {kMultiSection, kParameterKeys[slot], 1.0, kMultiCoefficientRange}; }

} // namespace MultiSettingKeys

void LoadMultiSettings(Settings &settings, MultiSetup &setup)
{
    namespace K = MultiSettingKeys;
    // The batch stays alive until the function returns, so all the loads happen inside it.
    SettingsBatch batch(settings);
    (void)settings.load(K::WaveLengthNo, setup.MULTI_WorkWLNo);
    // The count bounds the working slots that other code reads, so it is clamped to 0..15.
    setup.MULTI_WorkWLNo = std::clamp(setup.MULTI_WorkWLNo, 0, kMultiMaxWorkWavelengths);
    // Slot 16 is neither loaded nor saved.
    for (int k = 0; k < kMultiMaxWorkWavelengths; ++k) {
        (void)settings.load(K::WaveLength(k), setup.WorkWaveLength[size_t(k)]);
        (void)settings.load(K::Parameter(k), setup.WorkParameter[size_t(k)]);
    }
}

void SaveMultiSettings(Settings &settings, const MultiSetup &setup)
{
    namespace K = MultiSettingKeys;
    SettingsBatch batch(settings);
    // The count is written as held, without clamping.
    settings.write(K::WaveLengthNo, setup.MULTI_WorkWLNo);
    for (int k = 0; k < kMultiMaxWorkWavelengths; ++k) {
        settings.write(K::WaveLength(k), setup.WorkWaveLength[size_t(k)]);
        settings.write(K::Parameter(k), setup.WorkParameter[size_t(k)]);
    }
}

} // namespace halvex
