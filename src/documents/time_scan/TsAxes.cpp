#include "documents/time_scan/TsAxes.h"

#include "app/NumberText.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/TextExport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

// Whether a time lies past a range's end at the record list's precision: tenths of a second,
// halves away from zero as its "0.0" shows them; times too large for tenths are whole seconds
// and compared as they are. A time that is no number is not.
bool TimePastEnd(double time, double end)
{
    const double timeTenths = std::round(time * 10.0), endTenths = std::round(end * 10.0);
    if (std::isfinite(timeTenths) && std::isfinite(endTenths))
        return timeTenths > endTenths;
    return time > end;
}

} // namespace

int32_t WholeSecond(double seconds)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int32_t(RoundHalfEven(std::clamp(seconds, lo, hi)));
}

QString TimeTickFormat(double startSecond, double endSecond)
{
    const double step = LadderStep(TimeLadder(), endSecond - startSecond);
    return step < 1.0 ? QStringLiteral("0.0") : QStringLiteral("0");
}

TimeRange RangeHoldingPoints(TimeRange plan, const std::vector<double> &times, int count)
{
    TimeRange range = plan;
    for (size_t i = 0; i < std::min(times.size(), size_t(std::max(count, 0))); ++i) {
        const double t = times[i];
        if (TimePastEnd(t, range.end) && std::isfinite(t))
            range.end = TimePastEnd(t, std::floor(t)) ? std::ceil(t) : std::floor(t);
        if (t < range.start && std::isfinite(t))
            range.start = std::floor(t);
    }
    return range;
}

double TimeOnAxis(double time, double end)
{
    return time > end && !TimePastEnd(time, end) ? end : time;
}

TimeRange WidenTimeRange(TimeRange range, AxisRange limits)
{
    const AxisRange wide = WidenToTicks(TimeLadder(), {range.start, range.end}, std::min(0.0, limits.low), limits.high);
    return {std::nearbyint(wide.low), std::nearbyint(wide.high)}; // halves to even
}

const std::vector<DisplayMode> &TsDisplayModes()
{
    static const std::vector<DisplayMode> modes = [] {
        std::vector<DisplayMode> m = {*FindDisplayMode(SpectrumDisplayModes(), 1), *FindDisplayMode(SpectrumDisplayModes(), 2)};
        m[0].minZoomSpan = 0.0001;
        m[1].minZoomSpan = 0.01;
        return m;
    }();
    return modes;
}

RubberBandRules TsRubberBandRules(int displayMode, const ExportFormats &formats)
{
    RubberBandRules rules = ValueZoomRules(FindDisplayMode(TsDisplayModes(), displayMode), formats);
    rules.xPattern.clear(); // whole seconds
    rules.minXSpan = 1;
    return rules;
}

QString TsSecondReadout(double seconds)
{
    if (!std::isfinite(seconds))
        return QString();
    return QLatin1Char(' ') + FormatPattern(std::nearbyint(seconds), QStringLiteral("0")) + QLatin1Char(' ');
}

} // namespace halvex
