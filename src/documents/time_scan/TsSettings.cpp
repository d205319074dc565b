/*
 * Fills a TsSettings from the "Time Scanning" section by loading each key into its field in the
 * header's key order. Every load result is discarded, so the loader's own handling of missing or
 * unreadable keys decides each field.
 */
#include "documents/time_scan/TsSettings.h"

namespace halvex {

void LoadTsSettings(Settings &settings, TsSettings &s)
{
    namespace K = TsSettingKeys;
    (void)settings.load(K::WorkWL, s.WorkWL);
    (void)settings.load(K::StartSecond, s.StartSecond);
    (void)settings.load(K::EndSecond, s.EndSecond);
    (void)settings.load(K::IntervalSecond, s.IntervalSecond);
    (void)settings.load(K::DisplayMode, s.DisplayMode);
    (void)settings.load(K::AbsBottom, s.AbsBottom);
    (void)settings.load(K::AbsTop, s.AbsTop);
    (void)settings.load(K::TransBottom, s.TransBottom);
    (void)settings.load(K::TransTop, s.TransTop);
    // The curve-mark keys are read as one group between the scale limits and the print switches,
    // so the section keeps its declared order.
    LoadCurveMarkSettings(settings, K::Marks, s.marks);
    (void)settings.load(K::PrintCurve, s.PrintCurvePicture);
    (void)settings.load(K::PrintPeakValley, s.PrintPeakValleyData);
    (void)settings.load(K::PrintDataList, s.PrintAllData);
}

} // namespace halvex
