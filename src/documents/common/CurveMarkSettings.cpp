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

} // namespace halvex
