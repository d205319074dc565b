/*
 * Loads and writes one processed-spectrum window's display record through Settings. The smoothing
 * and derivative sections share one key layout. The public functions choose the key set, and for
 * the derivative section they read the source file name between the scale keys and the colours.
 */
#include "processing/SpectrumDisplaySettings.h"

namespace halvex {
namespace {

void LoadScale(Settings &settings, const SpectrumDisplayKeys &k, SpectrumDisplaySettings &s)
{
    // DataTableEnable is never loaded from the section; every load forces it true before the scale
    // keys are read.
    s.DataTableEnable = true;
    VisitDisplayScale(k, s, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
}

void LoadColoursAndMarks(Settings &settings, const SpectrumDisplayKeys &k, SpectrumDisplaySettings &s)
{
    (void)settings.load(k.ResultColor, s.ResultColor);
    LoadCurveMarkSettings(settings, k.marks, s.marks);
}

// These sections hold "Curve Color" ahead of "Scale Color" (the smoothing one ahead of "Result
// Color" too): it is written in its place first, and the marks' write finds it there unchanged.
void Write(Settings &settings, const SpectrumDisplayKeys &k, const SpectrumDisplaySettings &s, bool curveColorFirst)
{
    VisitDisplayScale(k, s, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
    // With curveColorFirst the curve colour is written twice: once here, so its key comes before
    // Result Color, and again below with the same value.
    if (curveColorFirst)
        settings.write(k.marks.CurveColor, s.marks.CurveColor);
    settings.write(k.ResultColor, s.ResultColor);
    // The marks' own write follows and covers the remaining mark keys.
    settings.write(k.marks.CurveColor, s.marks.CurveColor);
    WriteCurveMarkSettings(settings, k.marks, s.marks);
    settings.write(k.DataTableEnable, s.DataTableEnable);
}

} // namespace

void LoadSmoothSettings(Settings &settings, SpectrumDisplaySettings &s)
{
    LoadScale(settings, SmoothSettingKeys, s);
    LoadColoursAndMarks(settings, SmoothSettingKeys, s);
}

void LoadDevSettings(Settings &settings, SpectrumDisplaySettings &s, QString &sourceFileName)
{
    LoadScale(settings, DevSettingKeys, s);
    (void)settings.load(DevFileNameKey, sourceFileName);
    LoadColoursAndMarks(settings, DevSettingKeys, s);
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
