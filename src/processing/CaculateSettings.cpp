/*
 * Loads and writes the arithmetic window's settings section through one shared visitor, so the
 * load and the write walk the same keys in the same order. The visitor covers the scale and
 * display keys first, then the two operand paths, the colours and the switches. The load adds the
 * peak height as a separate output, and the write adds the data table switch.
 */
#include "processing/CaculateSettings.h"

namespace halvex {
namespace {

// Every key but the two that only the load or only the write has, in their order.
template <typename Record, typename Visit>
void VisitInOrder(Record &s, Visit &&visit)
{
    namespace K = CaculateSettingKeys;
    VisitDisplayScale(K::Display, s, visit);
    visit(K::FileName[0], s.FileName[0]);
    visit(K::FileName[1], s.FileName[1]);
    visit(K::Display.ResultColor, s.ResultColor);
    visit(K::CurveColor[0], s.CurveColor[0]);
    visit(K::CurveColor[1], s.CurveColor[1]);
    visit(K::Display.marks.ScaleColor, s.ScaleColor);
    visit(K::Display.marks.MarkColor, s.MarkColor);
    visit(K::Display.marks.PeakColor, s.PeakColor);
    visit(K::Display.marks.ValleyColor, s.ValleyColor);
    visit(K::Display.marks.PeakEnable, s.PeakEnable);
    visit(K::Display.marks.ValleyEnable, s.ValleyEnable);
    visit(K::Display.marks.PeakDetailEnable, s.PeakDetailEnable);
    visit(K::Display.marks.ValleyDetailEnable, s.ValleyDetailEnable);
    visit(K::Display.marks.GridEnable, s.GridEnable);
}

} // namespace

void LoadCaculateSettings(Settings &settings, CaculateSettings &s, double &peakHeight)
{
    // The load never reads the data table switch, so it comes out true on every load, whatever was
    // last written.
    s.DataTableEnable = true;
    VisitInOrder(s, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
    (void)settings.load(CaculateSettingKeys::Display.marks.PeakHeight, peakHeight);
}

void WriteCaculateSettings(Settings &settings, const CaculateSettings &s)
{
    VisitInOrder(s, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
    settings.write(CaculateSettingKeys::Display.DataTableEnable, s.DataTableEnable);
}

} // namespace halvex
