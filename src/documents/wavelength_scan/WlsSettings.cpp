#include "documents/wavelength_scan/WlsSettings.h"

#include "app/Settings.h"

#include <utility>

namespace halvex {

const char *const kWlsSection = "WaveLength Scanning";

namespace {

template <typename T>
void Load(Settings &settings, const char *key, T defaultValue, T &var)
{
    (void)settings.load(SettingKey<T>{kWlsSection, key, defaultValue}, var);
}

template <typename T>
void Order(T &low, T &high)
{
    if (low > high)
        std::swap(low, high);
}

} // namespace

void LoadWlsSettings(Settings &settings, WlsSettings &s)
{
    Load(settings, "Start WaveLength", 350.0, s.StartWL);
    int32_t end = int32_t(s.EndWL);
    if (settings.load(SettingKey<int32_t>{kWlsSection, "End WaveLength", 1100}, end))
        s.EndWL = double(end);
    Load(settings, "Interval WaveLength", int32_t(1), s.IntervalWL);
    Load(settings, "Display Mode", int32_t(1), s.DisplayMode);
    Load(settings, "Abs Bottom", 0.0, s.AbsBottom);
    Load(settings, "Abs Top", 3.0, s.AbsTop);
    Load(settings, "Trans Bottom", 0.0, s.TransBottom);
    Load(settings, "Trans Top", 100.0, s.TransTop);
    Load(settings, "Energy Bottom", int32_t(0), s.EnergyBottom);
    Load(settings, "Energy Top", int32_t(65535), s.EnergyTop);
    Load(settings, "Energy Amp", int32_t(1), s.Energy_Amp);
    Load(settings, "Energy Filter", int32_t(1), s.Energy_Filter);
    Load(settings, "Energy Lamp", int32_t(1), s.Energy_Lamp);
    Load(settings, "Quick Speed", int32_t(1), s.WLS_Speed);
    Load(settings, "Peak Height", 0.001, s.PeakHeight);
    Load(settings, "Scale Color", int32_t(16711680), s.ScaleColor);
    Load(settings, "Curve Color", int32_t(255), s.CurveColor);
    Load(settings, "Mark Color", int32_t(8388736), s.MarkColor);
    Load(settings, "Peak Color", int32_t(8388863), s.PeakColor);
    Load(settings, "Valley Color", int32_t(32768), s.ValleyColor);
    Load(settings, "Peak Enable", true, s.PeakEnable);
    Load(settings, "Valley Enable", true, s.ValleyEnable);
    Load(settings, "Peak Detail Enable", false, s.PeakDetailEnable);
    Load(settings, "Valley Detail Enable", false, s.ValleyDetailEnable);
    Load(settings, "Grid Enable", true, s.GridEnable);
    Load(settings, "Smooth Enable", true, s.SmoothEnable);

    Order(s.StartWL, s.EndWL);
    Order(s.AbsBottom, s.AbsTop);
    Order(s.TransBottom, s.TransTop);
    Order(s.EnergyBottom, s.EnergyTop);
}

} // namespace halvex
