#include "documents/common/AxisLabels.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/PlotMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

struct LadderCase {
    const TickLadder *ladder;
    double bottom, top;
    bool unitCompare;
    double step;
    std::vector<double> ticks; // in axis units
};

TEST(AxisTicks, LaddersAndTicksOnSeveralRanges)
{
    const LadderCase cases[] = {
        {&AbsorbanceLadder(), 0.0, 3.0, false, 0.5, {0.5, 1.0, 1.5, 2.0, 2.5}},
        {&AbsorbanceLadder(), -0.5, 3.0, false, 0.5, {0.0, 0.5, 1.0, 1.5, 2.0, 2.5}},
        {&AbsorbanceLadder(), 0.0, 2.0, false, 0.2, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8}},
        {&AbsorbanceLadder(), 0.0, 2.0001, false, 0.5, {0.5, 1.0, 1.5, 2.0}},
        {&AbsorbanceLadder(), 0.100, 0.105, false, 0.001, {0.101, 0.102, 0.103, 0.104}},
        {&AbsorbanceLadder(), -0.25, 0.35, false, 0.1, {-0.2, -0.1, 0.0, 0.1, 0.2, 0.3}},
        {&TransmittanceLadder(), 0.0, 100.0, false, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {&TransmittanceLadder(), -1.0, 110.0, false, 20, {0, 20, 40, 60, 80, 100}},
        {&EnergyLadder(), 0, 65535, true, 10000, {10000, 20000, 30000, 40000, 50000, 60000}},
        {&EnergyLadder(), 0, 100, true, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {&WavelengthLadder(), 350.0, 1100.0, true, 100, {400, 500, 600, 700, 800, 900, 1000}},
        {&WavelengthLadder(), 500.0, 501.0, true, 0.1, {500.1, 500.2, 500.3, 500.4, 500.5, 500.6, 500.7, 500.8, 500.9}},
    };
    for (const LadderCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << " to " << c.top);
        EXPECT_DOUBLE_EQ(LadderStep(*c.ladder, c.top - c.bottom), c.step);
        const TickSet set = EnumerateTicks(*c.ladder, c.bottom, c.top, c.unitCompare);
        ASSERT_EQ(set.ticks.size(), c.ticks.size());
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(double(set.ticks[i]) / double(c.ladder->scale), c.ticks[i], 1e-9);
    }
}

TEST(AxisTicks, DegenerateRangesGiveNoTicksAndEndQuickly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double ranges[][2] = {{1, 1}, {2, 1}, {0, nan}, {-inf, inf}, {0, 1e300}, {-2e9, 2e9}};
    for (const auto &r : ranges) {
        SCOPED_TRACE(testing::Message() << r[0] << " to " << r[1]);
        EXPECT_TRUE(EnumerateTicks(EnergyLadder(), r[0], r[1], true).ticks.empty());
        EXPECT_TRUE(EnumerateTicks(AbsorbanceLadder(), r[0], r[1], false).ticks.empty());
    }
}

// A short or narrow axis labels every 2nd, 5th, 10th… tick, always the round multiples.
TEST(AxisTicks, LabelsThinOutWhereTheyWouldMeet)
{
    const TickSet abs = EnumerateTicks(AbsorbanceLadder(), -0.5, 3.0, false); // -0.5 .. 3 by 0.5
    struct Case {
        double stepLength, labelLength;
        int64_t stride;
        std::vector<int64_t> labelled; // in 1/10000 Abs
    };
    const Case cases[] = {
        {300, 250, 1, {0, 5000, 10000, 15000, 20000, 25000}},
        {300, 300, 1, {0, 5000, 10000, 15000, 20000, 25000}}, // touching is not meeting
        {200, 250, 2, {0, 10000, 20000}},
        {60, 250, 5, {0, 25000}},
        {30, 250, 10, {0}},
        {1, 250, 500, {0}},
        {0, 250, 0, {}},
        {-5, 250, 0, {}},
        {std::numeric_limits<double>::quiet_NaN(), 250, 0, {}},
        {1e-300, 250, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepLength << " for " << c.labelLength);
        EXPECT_EQ(LabelStride(c.stepLength, c.labelLength), c.stride);
        EXPECT_EQ(LabelledTicks(abs, c.stepLength, c.labelLength), c.labelled);
    }
}

// A label between two limits is the value at its place, exact in its units for ordinary limits
// and still between the limits for the largest finite ones (no 64-bit whole number on the way).
// A time axis past its table, in texts 100 twips a character wide: every line carries its
// label, all in one form, with the width of a "0" between them and more than their own width
// inside the ends: the ladder's step where its whole seconds fit, an exponent where they do
// not (zero as "0"), a coarser step where neither fits, down to the line at 0 alone; ends the
// pattern writes with an exponent give the axis that form.
TEST(AxisTicks, TimeAxesLabelEveryLineInOneForm)
{
    const struct {
        double start, end, length;
        bool exponent;
        QStringList labels;
    } cases[] = {
        {-1.5e9, 1.5e9, 7500, false, {"-1000000000", "-500000000", "0", "500000000", "1000000000"}},
        {-1.5e9, 1.5e9, 3000, false, {"0"}},
        {-5e14, 5e14, 7500, true, {"-4E+14", "-2E+14", "0", "2E+14", "4E+14"}},
        {-5e14, 5e14, 3000, false, {"0"}},
        {0, 3e9, 4000, false, {"1000000000", "2000000000"}},
        {0, 3e9, 3000, true, {"1E+09", "2E+09"}},
        {0, 1e15, 20000, true, {"2E+14", "4E+14", "6E+14", "8E+14"}},
        {1e15, 3e15, 3000, true, {"2E+15"}},
    };
    const TextWidth width = [](const QString &text) { return 100.0 * double(text.size()); };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " on " << c.length);
        const AxisLabels labels = LayOutAxisLabels(TimeLadder(), c.start, c.end, c.length, QStringLiteral("0"), width);
        EXPECT_EQ(labels.exponent, c.exponent);
        EXPECT_EQ(labels.labelled, labels.ticks.ticks);
        QStringList texts;
        for (const int64_t tick : labels.labelled)
            texts << AxisNumber(labels.ticks.value(tick), labels.exponent, QStringLiteral("0"));
        EXPECT_EQ(texts, c.labels);
    }
    // Within the table the ladder's step stands, and labels too close give way.
    const AxisLabels table = LayOutAxisLabels(TimeLadder(), 0, 1000, 3000, QStringLiteral("0"), width);
    EXPECT_EQ(table.ticks.ticks.size(), 9u);
    EXPECT_EQ(table.labelled, (std::vector<int64_t>{2000, 4000, 6000, 8000}));
    EXPECT_FALSE(table.exponent);
    EXPECT_EQ(AxisNumber(-0.0, true, QStringLiteral("0")), "0");
    EXPECT_EQ(AxisNumber(6e8, true, QStringLiteral("0")), "6E+08");
    EXPECT_EQ(AxisNumber(6e8, false, QStringLiteral("0")), "600000000");
    EXPECT_EQ(AxisNumber(std::numeric_limits<double>::quiet_NaN(), true, QStringLiteral("0")), "");
}

TEST(AxisTicks, LabelValuesLieAtTheirPlaceForAnyFiniteLimits)
{
    const double big = 1e308, most = std::numeric_limits<double>::max();
    struct Case {
        double min, max;
        int parts;
        double scale, value;
    };
    const Case cases[] = {
        {0, 3, 5, 1000, 1.5},
        {0.1, 0.7, 5, 1000, 0.4},
        {0, 6000, 9, 100000, 5400},
        {0, 0.00001, 5, 100000, 0}, // 0.5 unit, halves to even
        {0, 1e13, 5, 1000, 5e12},   // units past 2^53
        {big, big, 3, 100000, big},
        {0, big, 5, 1000, 5e307},
        {-big, big, 5, 1000, 0},
        {-most, most, 10, 100000, most},
        {-most, most, 0, 100000, -most},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << "/10 of " << c.min << " to " << c.max << " at 1/" << c.scale);
        EXPECT_EQ(AxisValue(c.min, c.max, c.parts, c.scale), c.value);
    }
}

TEST(PlotMapping, DataToTwipsAndBack)
{
    // A picture of 600 x 400 pixels on screen.
    PlotMapping m;
    m.width = 600 * kTwipsPerScreenPixel;
    m.height = 400 * kTwipsPerScreenPixel;
    m.xStart = 350.0;
    m.xEnd = 1100.0;
    m.valueTop = 3.0;
    m.valueBottom = 0.0;
    EXPECT_EQ(m.frameRight(), 8500);
    EXPECT_EQ(m.frameBottom(), 5300);

    struct Case { double x, value, xTwips, yTwips; };
    const Case cases[] = {
        {350.0, 3.0, 1200, 300},    // top left corner
        {1100.0, 0.0, 8500, 5300},  // bottom right corner
        {725.0, 1.5, 4850, 2800},   // centre
        {1100.0, 3.5, 8500, 300},   // above the top: on the top edge
        {350.0, -0.2, 1200, 5300},  // below the bottom: on the bottom edge
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.value);
        EXPECT_EQ(m.xToTwips(c.x), c.xTwips);
        EXPECT_EQ(m.valueToTwips(c.value), c.yTwips);
        EXPECT_NEAR(m.twipsToX(c.xTwips), c.x, 1e-9);
    }
    EXPECT_NEAR(m.twipsToValue(2800), 1.5, 1e-9);
    EXPECT_TRUE(m.insideFrame(1200, 300));
    EXPECT_TRUE(m.insideFrame(8500, 5300));
    EXPECT_FALSE(m.insideFrame(1199, 300));

    // %T and energy ranges: linear inside, edges outside.
    m.valueTop = 100.0;
    m.valueBottom = 0.0;
    EXPECT_EQ(m.valueToTwips(50.0), 2800);
    m.valueTop = 65535;
    m.valueBottom = 0;
    EXPECT_EQ(m.valueToTwips(65535), 300);
    EXPECT_EQ(m.valueToTwips(std::numeric_limits<double>::quiet_NaN()), 5300);
}

TEST(PlotMapping, RangesThatCannotPlacePoints)
{
    PlotMapping m;
    m.width = 9000;
    m.height = 6000;
    m.xStart = m.xEnd = 500.0;
    EXPECT_FALSE(m.xUsable());
    m.xEnd = 400.0;
    EXPECT_FALSE(m.xUsable());
    m.xEnd = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(m.xUsable());
    m.valueTop = 1.0;
    m.valueBottom = 2.0; // reversed: every point lands on an edge
    EXPECT_EQ(m.valueToTwips(1.5), 300);
    EXPECT_EQ(m.valueToTwips(0.5), 5300);
}

} // namespace
} // namespace halvex
