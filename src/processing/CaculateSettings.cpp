#include "processing/CaculateSettings.h"

namespace halvex {
namespace {

// Every key but the two that only the load or only the write has, in their order.
template <typename Record, typename Visit>
void VisitInOrder(Record &s, Visit &&visit)
{
    namespace K = CaculateSettingKeys;
    visit(K::DisplayMode, s.DisplayMode);
    visit(K::AbsTop, s.AbsTop);
    visit(K::AbsBottom, s.AbsBottom);
    visit(K::TransTop, s.TransTop);
    visit(K::TransBottom, s.TransBottom);
    visit(K::StartWL, s.StartWL);
    visit(K::EndWL, s.EndWL);
    visit(K::FileName[0], s.FileName[0]);
    visit(K::FileName[1], s.FileName[1]);
    visit(K::ResultColor, s.ResultColor);
    visit(K::CurveColor[0], s.CurveColor[0]);
    visit(K::CurveColor[1], s.CurveColor[1]);
    visit(K::ScaleColor, s.ScaleColor);
    visit(K::MarkColor, s.MarkColor);
    visit(K::PeakColor, s.PeakColor);
    visit(K::ValleyColor, s.ValleyColor);
    visit(K::PeakEnable, s.PeakEnable);
    visit(K::ValleyEnable, s.ValleyEnable);
    visit(K::PeakDetailEnable, s.PeakDetailEnable);
    visit(K::ValleyDetailEnable, s.ValleyDetailEnable);
    visit(K::GridEnable, s.GridEnable);
}

} // namespace

void LoadCaculateSettings(Settings &settings, CaculateSettings &s, double &peakHeight)
{
    s.DataTableEnable = true;
    VisitInOrder(s, [&settings](const auto &key, auto &field) { (void)settings.load(key, field); });
    (void)settings.load(CaculateSettingKeys::PeakHeight, peakHeight);
}

void WriteCaculateSettings(Settings &settings, const CaculateSettings &s)
{
    VisitInOrder(s, [&settings](const auto &key, const auto &field) { settings.write(key, field); });
    settings.write(CaculateSettingKeys::DataTableEnable, s.DataTableEnable);
}

} // namespace halvex
