/*
 * Turns an interval index into milliseconds and a settings-dialog label, and fixes a test's plan:
 * PlanTest counts points with PlanPointCount, bounds them, and sets the start wait from the start
 * second.
 */
#include "documents/time_scan/TsPlan.h"

#include "app/NumberText.h"

#include <algorithm>
#include <array>

namespace halvex {
namespace {

// Both tables are read by the same index, so an entry's text must stay at the position of its
// milliseconds.
constexpr std::array<int32_t, kIntervalCount> kIntervalMs = {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 30000, 60000};
constexpr std::array<const char *, kIntervalCount> kIntervalEntries = {
    " 0.1 Second", " 0.2 Second", " 0.5 Second", " 1 Second", " 2 Second",
    " 5 Second", " 10 Second", " 20 Second", " 30 Second", " 1 Minute"};

} // namespace

int32_t IntervalMsOf(int32_t intervalIndex)
{
    if (intervalIndex < 0 || intervalIndex >= kIntervalCount)
        return 1000;
    return kIntervalMs[size_t(intervalIndex)];
}

QString IntervalEntryText(int intervalIndex)
{
    if (intervalIndex < 0 || intervalIndex >= kIntervalCount)
        return QString();
    return QString::fromLatin1(kIntervalEntries[size_t(intervalIndex)]);
}

int64_t PlanPointCount(int32_t startSecond, int32_t endSecond, int32_t intervalMs)
{
    if (intervalMs <= 0)
        return 0;
    // Widened to 64 bits before subtracting; e.g. start 0, end 10, interval 500 gives 10 * 1000 /
    // 500 + 1 = 21 points.
    const double span = double(int64_t(endSecond) - int64_t(startSecond));
    return RoundHalfEven(span * 1000.0 / double(intervalMs) + 1.0);
}

TsTestPlan PlanTest(int32_t startSecond, int32_t endSecond, int32_t intervalMs)
{
    TsTestPlan plan;
    // An end before the start gives a count below zero, which the clamp turns into 0.
    plan.points = int32_t(std::clamp<int64_t>(PlanPointCount(startSecond, endSecond, intervalMs), 0, kMaxTestPoints));
    plan.startWaitMs = std::max<int64_t>(0, int64_t(startSecond) * 1000);
    plan.intervalMs = intervalMs;
    plan.startSecond = startSecond;
    plan.endSecond = endSecond;
    return plan;
}

} // namespace halvex
