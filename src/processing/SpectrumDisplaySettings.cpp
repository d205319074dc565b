#include "processing/SpectrumDisplaySettings.h"

namespace halvex {
namespace {

void LoadScale(Settings &settings, const SpectrumDisplayKeys &k, SpectrumDisplaySettings &s)
{
    s.DataTableEnable = true;
    VisitDisplayScale(k, s, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
}

void LoadColoursAndFlags(Settings &settings, const SpectrumDisplayKeys &k, SpectrumDisplaySettings &s, double &peakHeight)
{
    (void)settings.load(k.ResultColor, s.ResultColor);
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
    (void)settings.load(k.PeakHeight, peakHeight);
}

void Write(Settings &settings, const SpectrumDisplayKeys &k, const SpectrumDisplaySettings &s, bool curveColorFirst)
{
    VisitDisplayScale(k, s, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
    if (curveColorFirst)
        settings.write(k.CurveColor, s.CurveColor);
    settings.write(k.ResultColor, s.ResultColor);
    if (!curveColorFirst)
        settings.write(k.CurveColor, s.CurveColor);
    settings.write(k.ScaleColor, s.ScaleColor);
    settings.write(k.MarkColor, s.MarkColor);
    settings.write(k.PeakColor, s.PeakColor);
    settings.write(k.ValleyColor, s.ValleyColor);
    settings.write(k.PeakEnable, s.PeakEnable);
    settings.write(k.ValleyEnable, s.ValleyEnable);
    settings.write(k.PeakDetailEnable, s.PeakDetailEnable);
    settings.write(k.ValleyDetailEnable, s.ValleyDetailEnable);
    settings.write(k.GridEnable, s.GridEnable);
    settings.write(k.DataTableEnable, s.DataTableEnable);
}

} // namespace

void LoadSmoothSettings(Settings &settings, SpectrumDisplaySettings &s, double &peakHeight)
{
    LoadScale(settings, SmoothSettingKeys, s);
    LoadColoursAndFlags(settings, SmoothSettingKeys, s, peakHeight);
}

void LoadDevSettings(Settings &settings, SpectrumDisplaySettings &s, QString &sourceFileName, double &peakHeight)
{
    LoadScale(settings, DevSettingKeys, s);
    (void)settings.load(DevFileNameKey, sourceFileName);
    LoadColoursAndFlags(settings, DevSettingKeys, s, peakHeight);
}

void WriteSmoothSettings(Settings &settings, const SpectrumDisplaySettings &s)
{
    Write(settings, SmoothSettingKeys, s, true);
}

void WriteDevSettings(Settings &settings, const SpectrumDisplaySettings &s)
{
    Write(settings, DevSettingKeys, s, false);
}

} // namespace halvex
