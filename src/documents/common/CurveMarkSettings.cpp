#include "documents/common/CurveMarkSettings.h"

namespace halvex {

void LoadCurveMarkSettings(Settings &settings, const CurveMarkKeys &k, CurveMarkSettings &s)
{
    (void)settings.load(k.PeakHeight, s.PeakHeight);
    (void)settings.load(k.ScaleColor, s.ScaleColor);
    (void)settings.load(k.CurveColor, s.CurveColor);
    (void)settings.load(k.MarkColor, s.MarkColor);
    (void)settings.load(k.PeakColor, s.PeakColor);
    (void)settings.load(k.ValleyColor, s.ValleyColor);
    (void)settings.load(k.PeakEnable, s.PeakEnable);
    (void)settings.load(k.ValleyEnable, s.ValleyEnable);
    (void)settings.load(k.PeakDetailEnable, s.PeakDetailEnable);
    (void)settings.load(k.ValleyDetailEnable, s.ValleyDetailEnable);
    (void)settings.load(k.GridEnable, s.GridEnable);
}

void WriteCurveMarkChoices(Settings &settings, const CurveMarkKeys &k, const std::array<int32_t, 5> &colors,
                           const bool *switches)
{
    settings.write(k.ScaleColor, colors[0]);
    settings.write(k.CurveColor, colors[1]);
    settings.write(k.MarkColor, colors[2]);
    settings.write(k.PeakColor, colors[3]);
    settings.write(k.ValleyColor, colors[4]);
    settings.write(k.PeakEnable, switches[0]);
    settings.write(k.ValleyEnable, switches[1]);
    settings.write(k.PeakDetailEnable, switches[2]);
    settings.write(k.ValleyDetailEnable, switches[3]);
    settings.write(k.GridEnable, switches[4]);
}

} // namespace halvex
