/*
 * Loads and writes the compare window's section through one visitor, so both walk the same keys in
 * the same order.
 */
#include "processing/CompareSettings.h"

namespace halvex {
namespace {

// Every key of the section, in the order it is read and written.
template <typename Record, typename Visit>
void VisitInOrder(Record &s, Visit &&visit)
{
    namespace K = CompareSettingKeys;
    VisitDisplayScale(K::Display, s, visit);
    // The paths of all ten slots come before any colour, so the keys are grouped by kind rather
    // than by slot.
    for (int k = 0; k < kCompareSlots; ++k)
        visit(K::FileName[k], s.FileName[k]);
    for (int k = 0; k < kCompareSlots; ++k)
        visit(K::CurveColor[k], s.CurveColor[k]);
    visit(K::Display.marks.ScaleColor, s.ScaleColor);
    visit(K::Display.marks.GridEnable, s.GridEnable);
}

} // namespace

void LoadCompareSettings(Settings &settings, CompareSettings &s)
{
    VisitInOrder(s, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
}

void WriteCompareSettings(Settings &settings, const CompareSettings &s)
{
    VisitInOrder(s, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
}

} // namespace halvex
