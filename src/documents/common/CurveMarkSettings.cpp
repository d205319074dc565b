/*
 * Loads and writes a curve's mark settings through one visitor, so both walk the colour and switch
 * keys in the same stored order.
 */
#include "documents/common/CurveMarkSettings.h"

namespace halvex {
namespace {

// The colours and switches with their keys, in their stored order.
template <typename Marks, typename Visit>
void VisitColoursAndSwitches(const CurveMarkKeys &k, Marks &m, Visit &&visit)
{
    visit(k.ScaleColor, m.ScaleColor);
    visit(k.CurveColor, m.CurveColor);
    visit(k.MarkColor, m.MarkColor);
    visit(k.PeakColor, m.PeakColor);
    visit(k.ValleyColor, m.ValleyColor);
    visit(k.PeakEnable, m.PeakEnable);
    visit(k.ValleyEnable, m.ValleyEnable);
    visit(k.PeakDetailEnable, m.PeakDetailEnable);
    visit(k.ValleyDetailEnable, m.ValleyDetailEnable);
    visit(k.GridEnable, m.GridEnable);
}

} // namespace

void LoadCurveMarkSettings(Settings &settings, const CurveMarkKeys &k, CurveMarkSettings &marks)
{
    // The peak height loads before the colours unless the keys ask for it last, so it loads
    // exactly once either way.
    if (!k.peakHeightLast)
        (void)settings.load(k.PeakHeight, marks.PeakHeight);
    // The generic lambda takes each key and field in its own type, so one load call serves the
    // colours and the switches alike.
    VisitColoursAndSwitches(k, marks, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
    if (k.peakHeightLast)
        (void)settings.load(k.PeakHeight, marks.PeakHeight);
}

void WriteCurveMarkSettings(Settings &settings, const CurveMarkKeys &k, const CurveMarkSettings &marks)
{
    VisitColoursAndSwitches(k, marks, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
}

} // namespace halvex
