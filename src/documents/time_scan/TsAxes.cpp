#include "documents/time_scan/TsAxes.h"

#include "app/NumberText.h"
#include "documents/common/AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

int32_t WholeSecond(double seconds)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int32_t(RoundHalfEven(std::clamp(seconds, lo, hi)));
}

} // namespace

QString TimeTickFormat(int32_t startSecond, int32_t endSecond)
{
    const double step = LadderStep(TimeLadder(), double(int64_t(endSecond) - int64_t(startSecond)));
    return step < 1.0 ? QStringLiteral("0.0") : QStringLiteral("0");
}

TimeRange WidenTimeRange(TimeRange range, double configuredEnd)
{
    const AxisRange wide = WidenToTicks(TimeLadder(), {double(range.start), double(range.end)}, 0.0, configuredEnd);
    return {WholeSecond(wide.low), WholeSecond(wide.high)};
}

RubberBandRules TsRubberBandRules(int displayMode, const QString &absFormat, const QString &transFormat)
{
    RubberBandRules rules;
    rules.xPattern.clear(); // whole seconds
    rules.minXSpan = 1;
    switch (displayMode) {
    case 1: rules.valuePattern = absFormat; rules.minValueSpan = 0.0001; break;
    case 2: rules.valuePattern = transFormat; rules.minValueSpan = 0.01; break;
    default: rules.zoomValues = false; break;
    }
    return rules;
}

QString TsSecondReadout(double seconds)
{
    if (!std::isfinite(seconds))
        return QString();
    return QLatin1Char(' ') + FormatWhole(WholeSecond(seconds)) + QLatin1Char(' ');
}

} // namespace halvex
