#include "app/Settings.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsAxes.h"
#include "documents/time_scan/TsConfigRules.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/time_scan/TsPlan.h"
#include "documents/time_scan/TsSettings.h"
#include "../datafiles/ByteBuilder.h"
#include "TestLocale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace halvex {
namespace {

TEST(TsPlan, PointsOfTheTimePlan)
{
    struct Case { int32_t start, end, intervalIndex; int64_t computed; int32_t planned; double lastTime; };
    const Case cases[] = {
        {0, 1000, 1, 5001, 5001, 1000.0},     // the default index 1 is 200 ms
        {0, 1000, 3, 1001, 1001, 1000.0},
        {0, 1000, 9, 18, 18, 1020.0},         // 17.67 points: the last one lies past the end
        {0, 1000, 0, 10001, 10000, 999.9},    // capped: no point at 1000 s
        {0, 15, 6, 2, 2, 10.0},               // 2.5 rounds to even
        {0, 25, 6, 4, 4, 30.0},               // 3.5 rounds to even
        {0, 0, 5, 1, 1, 0.0},
        {10, 5, 3, -4, 0, 0.0},               // no point at all
        {-2147483647, 2147483647, 0, 42949672941, 10000, 999.9}, // no overflow of the span
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << ", index " << c.intervalIndex);
        const int32_t ms = IntervalMsOf(c.intervalIndex);
        EXPECT_EQ(PlanPointCount(c.start, c.end, ms), c.computed);
        const TsTestPlan plan = PlanTest(c.start, c.end, ms);
        EXPECT_EQ(plan.points, c.planned);
        if (plan.points > 0) {
            EXPECT_DOUBLE_EQ(plan.timeAt(plan.startWaitMs + int64_t(plan.intervalMs) * (plan.points - 1)), c.lastTime);
        }
    }
}

TEST(TsPlan, IntervalTableWaitsAndNominalTimes)
{
    const int32_t expectedMs[] = {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 30000, 60000};
    for (int i = 0; i < kIntervalCount; ++i)
        EXPECT_EQ(IntervalMsOf(i), expectedMs[i]) << "index " << i;
    for (int32_t other : {-1, 10, 12})
        EXPECT_EQ(IntervalMsOf(other), 1000) << "index " << other;
    EXPECT_EQ(IntervalEntryText(0), " 0.1 Second");
    EXPECT_EQ(IntervalEntryText(3), " 1 Second");
    EXPECT_EQ(IntervalEntryText(9), " 1 Minute");

    // The start wait comes from the displayed start; a point's time is the time since the start.
    const TsTestPlan plan = PlanTest(12, 20, IntervalMsOf(2));
    EXPECT_EQ(plan.points, 17);
    EXPECT_EQ(plan.startWaitMs, 12000);
    EXPECT_EQ(plan.startSecond, 12);
    EXPECT_EQ(plan.endSecond, 20);
    EXPECT_DOUBLE_EQ(plan.timeAt(plan.startWaitMs), 12.0);
    EXPECT_DOUBLE_EQ(plan.timeAt(plan.startWaitMs + 3 * plan.intervalMs), 13.5);
    EXPECT_EQ(PlanTest(0, 10, 1000).startWaitMs, 0);   // the first point without waiting
    EXPECT_EQ(PlanTest(-5, 10, 1000).startWaitMs, 0);
    EXPECT_EQ(PlanTest(3000000, 3000010, 1000).startWaitMs, 3000000000LL); // beyond 32 bits
    const TsTestPlan longest = PlanTest(0, 1000000, 60000);
    EXPECT_DOUBLE_EQ(longest.timeAt(int64_t(longest.intervalMs) * 9999), 599940.0); // beyond 32 bits in ms
    EXPECT_DOUBLE_EQ(plan.timeAt(13234), 13.234); // a point read late keeps the time it was read
}

// Steps fall due one interval apart; one taken more than an interval late starts the schedule
// again from itself (no burst of the points held back), one late by less keeps it.
TEST(TsPlan, ScheduleRestartsOnlyAfterALongDelay)
{
    struct Take { int32_t step; int64_t atMs; int64_t nextDueMs; };
    struct Case { const char *name; std::vector<Take> takes; };
    const Case cases[] = {
        {"on time", {{0, 5000, 5200}, {1, 5200, 5400}, {2, 5200 + 200, 5600}}},
        {"late by less than an interval", {{0, 5000, 5200}, {1, 5390, 5400}, {2, 5400, 5600}}},
        {"late by exactly one interval", {{0, 5000, 5200}, {1, 5400, 5400}}},
        {"held 6 s by a question", {{0, 5000, 5200}, {1, 11200, 11400}, {2, 11400, 11600}}},
        {"the start wait held", {{0, 5201, 5401}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TsSchedule schedule(5000, 200);
        EXPECT_EQ(schedule.dueMs(0), 5000);
        for (const Take &t : c.takes) {
            schedule.take(t.step, t.atMs);
            EXPECT_EQ(schedule.dueMs(t.step + 1), t.nextDueMs) << "after step " << t.step;
        }
    }
}

// The range that holds a time scan's points is their plan's, run on to hold a point past its
// end by more than the record list shows (a tenth of a second) and back to hold one before its
// start, however far (a file may hold any finite time): one read a few milliseconds late, as a
// point read on schedule is, keeps the plan's range and is drawn on its end; one read a few
// milliseconds after a later whole second ends the range on that second, whatever points lie
// between (the range ended at the second the list shows for the point, not one past it).
TEST(TsAxes, RangeHoldingPointsHoldsEveryPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char *name; TimeRange plan; std::vector<double> times; TimeRange range; double lastDrawnAt; };
    const Case cases[] = {
        {"read on schedule, 3 ms late", {0, 5}, {0, 2.5, 5.003}, {0, 5}, 5},
        {"late by less than the list shows", {0, 5}, {5.049}, {0, 5}, 5},
        {"late by what the list shows", {0, 5}, {5.05}, {0, 6}, 5.05},
        {"a second late and a few ms", {0, 5}, {4.0, 6.004}, {0, 6}, 6},
        {"the same, a point between", {0, 5}, {4.0, 5.5, 6.004}, {0, 6}, 6},
        {"a second late and a tenth", {0, 5}, {4.0, 6.06}, {0, 7}, 6.06},
        {"an instrument slower than the interval", {0, 20}, {0, 12.4, 31.3}, {0, 32}, 31.3},
        {"the last point on the end", {0, 10}, {10.0}, {0, 10}, 10},
        {"a stopped test", {0, 10}, {0, 4.2}, {0, 10}, 4.2},
        {"a plan that a band began later, read late", {3, 5}, {3.0, 4.0, 5.6}, {3, 6}, 5.6},
        {"a file's points before its range", {4, 6}, {1.5, 2.0, 3.0}, {1, 6}, 3.0},
        {"a file of more points than its plan", {0, 60}, {0, 300}, {0, 300}, 300},
        {"past the seconds a plan holds", {0, 4}, {0, 4, 3e9}, {0, 3e9}, 3e9},
        {"past a plan to the last second it holds", {0, 2147483647}, {0, 1e15}, {0, 1e15}, 1e15},
        {"the largest times", {0, 10}, {-1e308, 1e308}, {-1e308, 1e308}, 1e308},
        {"beyond a large end by less than a tenth's reach", {0, 1e308}, {1.5e308}, {0, 1.5e308}, 1.5e308},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TimeRange r = RangeHoldingPoints(c.plan, c.times, int(c.times.size()));
        EXPECT_EQ(r.start, c.range.start);
        EXPECT_EQ(r.end, c.range.end);
        EXPECT_EQ(TimeOnAxis(c.times.back(), r.end), c.lastDrawnAt);
    }
    const TimeRange noNumber = RangeHoldingPoints({0, 10}, {nan}, 1);
    EXPECT_EQ(noNumber.start, 0) << "a time that is no number";
    EXPECT_EQ(noNumber.end, 10) << "a time that is no number";
    const TimeRange held = RangeHoldingPoints({0, 10}, {1, 20}, 1);
    EXPECT_EQ(held.end, 10) << "only the points held count";
}

TEST(TsAxes, TimeTicksAndTheirFormat)
{
    struct Case { int32_t start, end; double step; std::vector<double> ticks; const char *format; };
    const Case cases[] = {
        {0, 1000, 100, {100, 200, 300, 400, 500, 600, 700, 800, 900}, "0"},
        {0, 2, 0.3, {0.3, 0.6, 0.9, 1.2, 1.5, 1.8}, "0.0"},
        {7, 9, 0.3, {7.2, 7.5, 7.8, 8.1, 8.4, 8.7}, "0.0"},
        {0, 45000, 6000, {6000, 12000, 18000, 24000, 30000, 36000, 42000}, "0"},
        {0, 200000, 30000, {30000, 60000, 90000, 120000, 150000, 180000}, "0"},
        {0, 1, 0.1, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, "0.0"},
        {5, 5, 0.1, {}, "0.0"},   // an empty range has no ticks
        {10, 5, 0.1, {}, "0.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        EXPECT_DOUBLE_EQ(LadderStep(TimeLadder(), double(c.end - c.start)), c.step);
        const TickSet set = EnumerateTicks(TimeLadder(), c.start, c.end, true);
        ASSERT_EQ(set.ticks.size(), c.ticks.size());
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(double(set.ticks[i]) / 10.0, c.ticks[i], 1e-9);
        EXPECT_EQ(TimeTickFormat(c.start, c.end), c.format);
    }
}

// The first rung whose bound the span exceeds strictly gives the step: a span on a bound takes
// the finer step.
TEST(TsAxes, StepsAtTheRungBoundaries)
{
    struct Case { const TickLadder &ladder; double span; double step; };
    const Case cases[] = {
        {TimeLadder(), 100, 10},        {TimeLadder(), 101, 30},       {TimeLadder(), 10, 1},
        {TimeLadder(), 6, 0.6},         {TimeLadder(), 1000, 100},     {TimeLadder(), 30001, 6000},
        {TimeLadder(), 300001, 60000},  {TimeLadder(), 1, 0.1},
        {AbsorbanceLadder(), 3.0, 0.5}, {AbsorbanceLadder(), 2.0, 0.2}, {AbsorbanceLadder(), 0.01, 0.001},
        {TransmittanceLadder(), 100, 10}, {TransmittanceLadder(), 100.5, 20}, {TransmittanceLadder(), 1, 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(LadderStep(c.ladder, c.span), c.step);
    }
    EXPECT_EQ(TimeTickFormat(0, 10), QStringLiteral("0"));
    EXPECT_EQ(TimeTickFormat(0, 6), QStringLiteral("0.0"));
}

// Every row of the time table holds on both sides of its bound; past ten steps of its largest
// step a span takes the least of 1, 2 and 5 times a power of ten s that it holds at most 8 times,
// and a picture whose labels are too long for it the next ones that it holds at least 3 times.
TEST(TsAxes, TimeStepsOfTheTableAndPastIt)
{
    const double table[][2] = {{300000, 60000}, {100000, 30000}, {60000, 10000}, {30000, 6000}, {10000, 3000},
                               {6000, 1000}, {3000, 600}, {1000, 300}, {600, 100}, {300, 60}, {100, 30}, {60, 10},
                               {30, 6}, {10, 3}, {6, 1}, {3, 0.6}, {1, 0.3}};
    for (size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(table[i][0]);
        EXPECT_DOUBLE_EQ(LadderStep(TimeLadder(), table[i][0] + 1), table[i][1]);
        EXPECT_DOUBLE_EQ(LadderStep(TimeLadder(), table[i][0]), i + 1 < std::size(table) ? table[i + 1][1] : 0.1);
    }
    const double past[][2] = {
        {600000, 60000},   {600001, 100000}, {800000, 100000}, {800001, 200000}, {1600001, 500000},
        {2985000, 500000}, {29850000, 5e6},  {1e8, 2e7},       {3e9, 5e8},        {1e15, 2e14},
        {1e308, 2e307},    {std::numeric_limits<double>::max(), 5e307},
    };
    for (const auto &c : past) {
        SCOPED_TRACE(c[0]);
        EXPECT_DOUBLE_EQ(LadderStep(TimeLadder(), c[0]), c[1]);
    }
    EXPECT_FALSE(std::isfinite(LadderStep(TimeLadder(), std::numeric_limits<double>::infinity())));
    // The coarser steps a picture may take for long labels: the next of the rule that leaves 3.
    const double coarser[][3] = {{600000, 60000, 0}, {3e9, 5e8, 1e9}, {3e9, 1e9, 0},   {1.6e7, 2e6, 5e6},
                                 {1e8, 2e7, 0},      {1e15, 2e14, 0}, {6e14, 1e14, 2e14}, {1e308, 2e307, 0}};
    for (const auto &c : coarser) {
        SCOPED_TRACE(testing::Message() << c[0] << " by " << c[1]);
        EXPECT_DOUBLE_EQ(CoarserStep(TimeLadder(), c[0], c[1]), c[2]);
    }
    EXPECT_EQ(CoarserStep(WavelengthLadder(), 1e9, 100), 0);
}

// A time axis of any length, wherever it starts, has 3.2 to 8 steps of a round length with
// their ticks at finite whole multiples of it strictly inside; one too long for a double has
// none.
TEST(TsAxes, LongTimeAxesHaveAFewRoundSteps)
{
    for (int decade = 6; decade <= 307; ++decade) {
        for (const double mantissa : {1.0, 1.6, 2.5, 4.0, 6.3, 9.9}) {
            const double length = mantissa * std::pow(10.0, decade);
            for (const double start : {0.0, 0.37 * length, -length / 2}) {
                const double span = (start + length) - start;
                SCOPED_TRACE(testing::Message() << start << " + " << span);
                const double step = LadderStep(TimeLadder(), span);
                EXPECT_GE(span / step, 3.2 * (1 - 1e-12));
                EXPECT_LE(span / step, 8 * (1 + 1e-12));
                const TickSet set = EnumerateTicks(TimeLadder(), start, start + span, true);
                ASSERT_GE(set.ticks.size(), 3u);
                ASSERT_LE(set.ticks.size(), 8u);
                for (const int64_t c : set.ticks) {
                    const double v = set.value(c);
                    ASSERT_TRUE(v > start && v < start + span) << v;
                    EXPECT_NEAR(v / step, std::nearbyint(v / step), 1e-6) << v;
                }
            }
        }
    }
    const double most = std::numeric_limits<double>::max();
    EXPECT_TRUE(EnumerateTicks(TimeLadder(), -most, most, true).ticks.empty());
    const TickSet whole = EnumerateTicks(TimeLadder(), 0, most, true); // ticks at 5, 10 and 15 E+307
    ASSERT_EQ(whole.ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(whole.value(whole.ticks.back()), 1.5e308);
}

TEST(TsAxes, ZoomInWidensTheRanges)
{
    struct Case { double start, end, windowStart, windowEnd, newStart, newEnd; };
    const Case cases[] = {
        {95, 437, 0, 1000, 0, 480},
        {0, 1000, 0, 1000, 0, 1000},         // 1200 is cut back to the window's end
        {7, 9, 0, 1000, 7, 9},               // 6.6 and 9.3 round back
        {12, 17, 0, 1000, 11, 17},
        {13000, 50000, 0, 1e6, 6000, 54000}, // a span between 30000 and 60000 s: 6000 s steps
        {150000, 350000, 0, 1e6, 120000, 360000},
        {0, 1000, 0, 999.5, 0, 1000},        // the window's end rounded, halves to even
        {95, 437, 50, 1000, 0, 480},         // a window starting later: still back to 0 s
        {-3, 437, -3, 1000, -3, 480},        // points before 0 s stay in
        {-20, -5, -20, -5, -20, -5},         // a window wholly below 0 s is kept, not turned round
        {4, 3e9, 0, 3e9, 0, 3e9},            // past the seconds a plan holds
        {0, 1e308, 0, 1e308, 0, 1e308},      // held by its limits
        {480000, 1080000, 0, 1e7, 420000, 1140000},     // 600000 s: the table's 60000 s
        {480000, 1080001, 0, 1e7, 300000, 1100000},     // past it: 100000 s
        {1234567, 29850000, 0, 1e9, 0, 30000000},       // 5000000 s
        {2.5e15, 9.5e15, 0, 1e16, 1e15, 1e16},          // past the tenths of a second a double holds
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const TimeRange r = WidenTimeRange({c.start, c.end}, {c.windowStart, c.windowEnd});
        EXPECT_EQ(r.start, c.newStart);
        EXPECT_EQ(r.end, c.newEnd);
    }
    // The value scale widens first, within the limits of its mode.
    const AxisRange abs = WidenToTicks(AbsorbanceLadder(), {0.123, 0.456}, -0.5, 3.0);
    EXPECT_NEAR(abs.low, 0.05, 1e-12);
    EXPECT_NEAR(abs.high, 0.5, 1e-12);
}

// A picture whose frame is 1000 twips per 10 s across and 1000 twips per absorbance unit.
PlotMapping TenSecondMapping()
{
    PlotMapping m;
    m.margins = kTsPlotMargins;
    m.width = 1700 + 1000;
    m.height = 1200 + 3000;
    m.xStart = 0;
    m.xEnd = 10;
    m.valueTop = 3.0;
    m.valueBottom = 0.0;
    return m;
}

TEST(TsAxes, RubberBandZoom)
{
    struct Case { int mode; ZoomRect rect; bool accepted; double start, end, top, bottom; };
    const Case cases[] = {
        {1, {1200, 500, 2200, 3500}, true, 0, 10, 3.0, 0.0},      // the whole frame
        {1, {1420, 1000, 1760, 2600}, true, 2, 6, 2.5, 0.9},      // 2.2 s and 5.6 s to whole seconds
        {1, {1210, 1000, 1240, 2600}, false, 0, 0, 0, 0},         // both ends round to 0 s
        {1, {1200, 1000, 1300, 2600}, true, 0, 1, 2.5, 0.9},      // one second is enough
        {1, {1200, 2000, 2200, 2000.4}, false, 0, 0, 0, 0},       // both values read 1.500
        {3, {1200, 2000, 2200, 2000.4}, true, 0, 10, 3.0, 0.0},   // no value axis: values stay
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", x " << c.rect.x1 << " to " << c.rect.x2);
        const RubberBandRules rules = TsRubberBandRules(c.mode, ExportFormats{});
        const ZoomedRanges z = RangesFromRectangle(TenSecondMapping(), c.rect, rules);
        ASSERT_EQ(z.accepted, c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(z.xStart, c.start);
        EXPECT_EQ(z.xEnd, c.end);
        EXPECT_NEAR(z.valueTop, c.top, 1e-12);
        EXPECT_NEAR(z.valueBottom, c.bottom, 1e-12);
    }
    // %T: values within 0.01 of each other are refused.
    PlotMapping trans = TenSecondMapping();
    trans.valueTop = 100.0;
    const RubberBandRules rules = TsRubberBandRules(2, ExportFormats{});
    EXPECT_FALSE(RangesFromRectangle(trans, {1200, 2000, 2200, 2001}, rules).accepted); // 50.0 and 50.0
    EXPECT_TRUE(RangesFromRectangle(trans, {1200, 2000, 2200, 2100}, rules).accepted);
}

TEST(TsAxes, SecondReadout)
{
    struct Case { double seconds; const char *text; };
    const Case cases[] = {{500, " 500 "}, {0, " 0 "},         {125.4, " 125 "},       {124.5, " 124 "},
                          {125.5, " 126 "}, {-3.2, " -3 "}, {-0.4, " 0 "}, {3e9, " 3000000000 "}, {1e308, " 1E+308 "}};
    for (const Case &c : cases)
        EXPECT_EQ(TsSecondReadout(c.seconds), c.text) << c.seconds;
    EXPECT_TRUE(TsSecondReadout(std::numeric_limits<double>::quiet_NaN()).isEmpty());

    // The centre of the default frame reads 500 s.
    PlotMapping m = TenSecondMapping();
    m.xEnd = 1000;
    EXPECT_EQ(TsSecondReadout(m.twipsToX(1700)), " 500 ");
    EXPECT_EQ(TsSecondReadout(m.twipsToX(1200)), " 0 ");
}

TEST(TsSettings, MissingSectionGivesDefaultsAndWritesThemBack)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    TsSettings s;
    LoadTsSettings(settings, s);
    EXPECT_EQ(s.WorkWL, 546.0);
    EXPECT_EQ(s.EndSecond, 1000);
    EXPECT_EQ(s.IntervalSecond, 1);
    EXPECT_EQ(s.DisplayMode, 1);
    EXPECT_EQ(s.marks.PeakHeight, 0.001);
    EXPECT_EQ(s.marks.ScaleColor, 16711680);
    EXPECT_TRUE(s.marks.PeakEnable && s.marks.ValleyEnable && s.marks.GridEnable && s.PrintCurvePicture && s.PrintPeakValleyData);
    EXPECT_FALSE(s.marks.PeakDetailEnable || s.marks.ValleyDetailEnable || s.PrintAllData);

    struct Key { const char *key, *text; };
    const Key keys[] = {
        {"Work WaveLength", "546"}, {"Start Second", "0"}, {"End Second", "1000"}, {"Interval Second", "1"},
        {"Display Mode", "1"}, {"Abs Bottom", "0"}, {"Abs Top", "3"}, {"Trans Bottom", "0"},
        {"Trans Top", "100"}, {"Peak Height", "0.001"}, {"Scale Color", "16711680"}, {"Curve Color", "255"},
        {"Mark Color", "8388736"}, {"Peak Color", "8388863"}, {"Valley Color", "32768"},
        {"Peak Enable", "True"}, {"Valley Enable", "True"}, {"Peak Detail Enable", "False"},
        {"Valley Detail Enable", "False"}, {"Grid Enable", "True"}, {"Print Curve", "True"},
        {"Print Peak Valley", "True"}, {"Print Data List", "False"},
    };
    for (const Key &k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(settings.ReadSetting(QString::fromLatin1(kTsSection), QLatin1String(k.key)), QString::fromLatin1(k.text));
    }
    EXPECT_TRUE(settings.read(TsSettingKeys::FilePath).isEmpty()); // no default, nothing written
}

TEST(TsSettings, ConversionsOfStoredTexts)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    struct Case { const char *key, *text; double expected; };
    const Case cases[] = {
        {"Work WaveLength", "546,5", 546.5},
        {"Work WaveLength", "600.25", 600.25}, // the C form too
        {"Start Second", "12,5", 12},          // whole seconds, halves to even
        {"End Second", "13,5", 14},
        {"Interval Second", "4", 4},
        {"Display Mode", "70000", 1},          // does not fit: the default
        {"Abs Top", "abc", 3},
        {"Print Data List", "True", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.text);
        QTemporaryDir dir;
        Settings settings(dir.filePath("config.ini"));
        const QString section = QString::fromLatin1(kTsSection);
        settings.WriteSetting(section, QLatin1String(c.key), QLatin1String(c.text));
        TsSettings s;
        LoadTsSettings(settings, s);
        const double got = QLatin1String(c.key) == QLatin1String("Work WaveLength") ? s.WorkWL
            : QLatin1String(c.key) == QLatin1String("Start Second")                 ? s.StartSecond
            : QLatin1String(c.key) == QLatin1String("End Second")                   ? s.EndSecond
            : QLatin1String(c.key) == QLatin1String("Interval Second")              ? s.IntervalSecond
            : QLatin1String(c.key) == QLatin1String("Display Mode")                 ? s.DisplayMode
            : QLatin1String(c.key) == QLatin1String("Abs Top")                      ? s.AbsTop
                                                                                    : double(s.PrintAllData);
        EXPECT_DOUBLE_EQ(got, c.expected);
        EXPECT_EQ(settings.ReadSetting(section, QLatin1String(c.key)), QLatin1String(c.text)); // not rewritten
    }
}

TEST(TsConfigRules, StartAndEndTimeChecks)
{
    struct Case { const char *start, *end; double startValue; bool startError; double endValue; bool endError; };
    const Case cases[] = {
        {"0", "1000", 0, false, 1000, false},
        {"100", "100", 0, true, 0, true},       // equal: both refused
        {"0", "0", 0, true, 0, true},
        {"10000", "20000", 10000, false, 20000, false},
        {"10001", "20000", 0, true, 20000, false},
        {"-5", "100", -5, false, 100, false},
        {"-5", "0", -5, false, 0, true},        // an end of 0 is refused whatever the start
        {"12,5", "100", 12, false, 100, false}, // shown rounded, halves to even
        {"13,5", "100", 14, false, 100, false},
        {"200", "50", 0, true, 0, true},
        {"abc", "100", 0, true, 100, false},
        {"5", "abc", 5, false, 0, true},        // the end's own check reports a bad end
        {"5", "", 5, false, 0, true},
        {"3e9", "100", 0, true, 100, false},    // beyond 32 bits
    };
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", end " << c.end);
        const TsBoxCheck start = CheckStartTime(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        EXPECT_EQ(start.value, c.startValue);
        EXPECT_EQ(start.error, c.startError);
        const TsBoxCheck end = CheckEndTime(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        EXPECT_EQ(end.value, c.endValue);
        EXPECT_EQ(end.error, c.endError);
    }
}

TEST(TsConfigRules, WavelengthCheckAndOkReading)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    struct WlCase { const char *text; double value; bool error; };
    const WlCase wl[] = {
        {"546,5", 546.5, false}, {"190,0", 190.0, false}, {"1100", 1100.0, false},
        {"189,9", 546.0, true}, {"1100,1", 546.0, true}, {"abc", 546.0, true}, {"", 546.0, true},
    };
    for (const WlCase &c : wl) {
        SCOPED_TRACE(c.text);
        const TsBoxCheck check = CheckWorkWavelength(QString::fromLatin1(c.text), 190.0, 1100.0);
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.error, c.error);
    }

    struct ReadCase { const char *text; double real; int32_t seconds; };
    const ReadCase reads[] = {
        {"546,5", 546.5, 546},   // the shown form keeps its decimals
        {"12,5", 12.5, 12},
        {"13,5", 13.5, 14},
        {"-0,25", -0.25, 0},
        {"abc", 0, 0},           // not a number: 0
        {"", 0, 0},
        {"3e9", 3e9, 77},        // a time beyond 32 bits keeps the previous one
    };
    for (const ReadCase &c : reads) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadRealBox(QString::fromLatin1(c.text)), c.real);
        EXPECT_EQ(ReadSecondsBox(QString::fromLatin1(c.text), 77), c.seconds);
    }
    EXPECT_EQ(ReadRealBox(QStringLiteral("inf")), 0.0); // no number, as any word
}

TimeScanFileData ThreePointScan()
{
    TimeScanFileData d;
    d.WorkWL = 546.0;
    d.TS_StartSecond = 2.5; // stored as 2
    d.TS_EndSecond = 3.5;   // stored as 4
    d.IntervalSecond = 3;
    d.DisplayMode = 1;
    d.TS_AbsBottom = 0.0;
    d.TS_AbsTop = 3.0;
    d.TS_TransBottom = 0.0;
    d.TS_TransTop = 100.0;
    d.blank.gain = 3;
    d.blank.referenceEnergy = 40100;
    d.blank.darkEnergy = 100;
    d.points = {{20100, 2.5}, {10100, 3.5}, {4100, 4.5}};
    return d;
}

TEST(TsDocumentFile, SavedScanBytesAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("run.tis");
    const TimeScanFileData d = ThreePointScan();
    ASSERT_TRUE(WriteTimeScanFile(path, d));

    test::ByteBuilder b;
    b.Header(2);
    b.F64(546.0).Le32(2).Le32(4).Le32(3).Le16(1);
    b.F64(0.0).F64(3.0).F64(0.0).F64(100.0);
    b.Le32(3).Le32(3).Le32(40100).Le32(100).At(174);
    for (const TisFileRecord &r : d.points)
        b.Le32(r.Energy).F64(r.Time);
    ASSERT_EQ(b.Size(), 210);
    EXPECT_EQ(test::ReadBytes(path), b.Bytes());

    TimeScanFileData back;
    ASSERT_TRUE(ReadTimeScanFile(path, back));
    EXPECT_EQ(back.TS_StartSecond, 2.0);
    EXPECT_EQ(back.TS_EndSecond, 4.0);
    EXPECT_EQ(back.WorkWL, 546.0);
    EXPECT_EQ(back.IntervalSecond, 3);
    EXPECT_EQ(back.DisplayMode, 1);
    EXPECT_EQ(back.TS_AbsTop, 3.0);
    EXPECT_EQ(back.TS_TransTop, 100.0);
    EXPECT_EQ(back.blank.gain, 3);
    EXPECT_EQ(back.blank.referenceEnergy, 40100);
    EXPECT_EQ(back.blank.darkEnergy, 100);
    ASSERT_EQ(back.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.points[i].Energy, d.points[i].Energy);
        EXPECT_EQ(back.points[i].Time, d.points[i].Time);
    }

    // Saving again replaces the file; an empty document opens with no points.
    TimeScanFileData empty = d;
    empty.points.clear();
    ASSERT_TRUE(WriteTimeScanFile(path, empty));
    EXPECT_EQ(test::ReadBytes(path).size(), 174);
    ASSERT_TRUE(ReadTimeScanFile(path, back));
    EXPECT_TRUE(back.points.empty());
}

TEST(TsDocumentFile, OpenRefusalsLeaveTheDocumentAlone)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.tis");
    ASSERT_TRUE(WriteTimeScanFile(good, ThreePointScan()));
    const QByteArray bytes = test::ReadBytes(good);
    auto withCount = [&](int32_t count, int extraRecords) {
        QByteArray b = bytes;
        const int32_t le32 = qToLittleEndian(count);
        const QByteArray le(reinterpret_cast<const char *>(&le32), 4);
        b.replace(104 + 54, 4, le);
        b.append(QByteArray(12 * extraRecords, '\0'));
        return b;
    };
    QByteArray otherType = bytes;
    otherType[0] = 1;

    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"count above the store", withCount(10002, 10002 - 3)},
        {"negative count", withCount(-1, 0)},
        {"count beyond the file", withCount(4, 0)},
        {"another file type", otherType},
        {"header only", bytes.left(104)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".tis"));
        test::WriteBytes(path, c.bytes);
        TimeScanFileData doc = ThreePointScan();
        doc.WorkWL = 600.0;
        EXPECT_FALSE(ReadTimeScanFile(path, doc));
        EXPECT_EQ(doc.WorkWL, 600.0);
        EXPECT_EQ(doc.points.size(), 3u);
    }
    TimeScanFileData doc;
    EXPECT_FALSE(ReadTimeScanFile(dir.filePath("missing.tis"), doc));
    EXPECT_FALSE(ReadTimeScanFile(QString(), doc));

    // The largest file a window holds opens.
    const QString full = dir.filePath("full.tis");
    test::WriteBytes(full, withCount(10001, 10001 - 3));
    ASSERT_TRUE(ReadTimeScanFile(full, doc));
    EXPECT_EQ(doc.points.size(), 10001u);
}

TEST(TsDocumentFile, FailedSavesReportFailureAndKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.tis");
    ASSERT_TRUE(WriteTimeScanFile(path, ThreePointScan()));
    const QByteArray before = test::ReadBytes(path);

    TimeScanFileData tooMany = ThreePointScan();
    tooMany.points.resize(10002);
    EXPECT_FALSE(WriteTimeScanFile(path, tooMany));
    TimeScanFileData badTime = ThreePointScan();
    badTime.TS_EndSecond = 1e12;
    EXPECT_FALSE(WriteTimeScanFile(path, badTime));
    EXPECT_EQ(test::ReadBytes(path), before);

    EXPECT_FALSE(WriteTimeScanFile(dir.filePath("no/such/folder/x.tis"), ThreePointScan()));
    EXPECT_FALSE(WriteTimeScanFile(QString(), ThreePointScan()));
}

} // namespace
} // namespace halvex
