/*
 * Loads the wavelength-scan window's settings key by key inside one settings batch, then puts each
 * low/high pair in order.
 */
#include "documents/wavelength_scan/WlsSettings.h"

#include "app/NumberText.h"

#include <utility>

namespace halvex {
namespace {

template <typename T>
void Order(T &low, T &high)
{
    // Swaps only when low exceeds high; equal values stay as they are.
    if (low > high)
        std::swap(low, high);
}

} // namespace

void LoadWlsSettings(Settings &settings, WlsSettings &s)
{
    namespace K = WlsSettingKeys;
    // The batch object is held for the whole load.
    const SettingsBatch batch(settings);
    (void)settings.load(K::StartWL, s.StartWL);
    // The end wavelength is rounded half-even only when its key loaded: 1100.5 becomes 1100.
    if (settings.load(K::EndWL, s.EndWL))
        s.EndWL = double(RoundHalfEven(s.EndWL));
    (void)settings.load(K::IntervalWL, s.IntervalWL);
    (void)settings.load(K::DisplayMode, s.DisplayMode);
    (void)settings.load(K::AbsBottom, s.AbsBottom);
    (void)settings.load(K::AbsTop, s.AbsTop);
    (void)settings.load(K::TransBottom, s.TransBottom);
    (void)settings.load(K::TransTop, s.TransTop);
    (void)settings.load(K::EnergyBottom, s.EnergyBottom);
    (void)settings.load(K::EnergyTop, s.EnergyTop);
    (void)settings.load(K::EnergyAmp, s.Energy_Amp);
    (void)settings.load(K::EnergyFilter, s.Energy_Filter);
    (void)settings.load(K::EnergyLamp, s.Energy_Lamp);
    (void)settings.load(K::QuickSpeed, s.WLS_Speed);
    LoadCurveMarkSettings(settings, K::Marks, s.marks);
    (void)settings.load(K::SmoothEnable, s.SmoothEnable);

    // Ordering comes after all loads, so the rounded end takes part in the swap: a stored start of
    // 900 with an end of 400 gives 400..900.
    Order(s.StartWL, s.EndWL);
    Order(s.AbsBottom, s.AbsTop);
    Order(s.TransBottom, s.TransTop);
    Order(s.EnergyBottom, s.EnergyTop);
}

} // namespace halvex
