#include "documents/common/DisplayModes.h"
#include "documents/common/PeakSearch.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/RangeStats.h"
#include "documents/common/TextExport.h"
#include "documents/common/WeightedFivePointMean.h"
#include "documents/common/ZoomMath.h"
#include "instrument/PhotometricConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace halvex {
namespace {

TEST(WeightedFivePointMean, WeightsAtEndsAndInside)
{
    struct Case { std::vector<double> in, out; };
    const Case cases[] = {
        {{50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50}},
        {{0, 0, 16, 0}, {32.0 / 11, 48.0 / 14, 96.0 / 14, 48.0 / 11}},
        {{0, 0, 16, 0, 0}, {32.0 / 11, 48.0 / 14, 96.0 / 16, 48.0 / 14, 32.0 / 11}},
        // Three points: only the first is smoothed, (6 x 11 + 3 x 22 + 2 x 33) / 11 = 18.
        {{11, 22, 33}, {18, 22, 33}},
        // Fewer points keep their unsmoothed values.
        {{4, 8}, {4, 8}},
        {{7}, {7}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.in.size());
        const std::vector<double> got = WeightedFivePointMean(c.in);
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.out[i], 1e-12) << "point " << i;
    }
}

TEST(ZoomMath, WidenToTicks)
{
    struct Case { const TickLadder *ladder; double low, high, lowLimit, highLimit, newLow, newHigh; };
    const Case cases[] = {
        {&AbsorbanceLadder(), 0.0, 3.0, -0.5, 3.0, -0.5, 3.0},   // 3.5 clamped
        {&AbsorbanceLadder(), -0.5, 3.0, -0.5, 3.0, -0.5, 3.0},  // stays
        {&AbsorbanceLadder(), 0.25, 0.75, -0.5, 3.0, 0.2, 0.8},
        {&AbsorbanceLadder(), -0.25, 0.25, -0.5, 3.0, -0.3, 0.3}, // step 0.05
        {&TransmittanceLadder(), 0.0, 100.0, -1.0, 200.0, -1.0, 110.0},
        {&EnergyLadder(), 0, 65535, 0, 65535, 0, 65535},
        {&EnergyLadder(), 1234, 5000, 0, 65535, 500, 5500}, // step 500
        {&WavelengthLadder(), 350.0, 1100.0, 190.0, 1100.0, 200.0, 1100.0},
        {&WavelengthLadder(), 400.0, 500.0, 190.0, 1100.0, 390.0, 510.0}, // range 100: step 10
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
        const AxisRange r = WidenToTicks(*c.ladder, {c.low, c.high}, c.lowLimit, c.highLimit);
        EXPECT_NEAR(r.low, c.newLow, 1e-9);
        EXPECT_NEAR(r.high, c.newHigh, 1e-9);
    }
    // Step 0.1 examples: a negative top between multiples moves two multiples up, a positive
    // bottom two multiples down.
    const AxisRange r = WidenToTicks(AbsorbanceLadder(), {0.25, 0.95}, -0.5, 3.0); // range 0.7, step 0.1
    EXPECT_NEAR(r.low, 0.1, 1e-9);
    EXPECT_NEAR(r.high, 1.0, 1e-9);
    const AxisRange n = WidenToTicks(AbsorbanceLadder(), {-0.85, -0.25}, -0.5, 3.0); // range 0.6
    EXPECT_NEAR(n.high, -0.1, 1e-9);
    // A range that does not fit the arithmetic is left as it is.
    const AxisRange huge = WidenToTicks(AbsorbanceLadder(), {0, 1e300}, -0.5, 3.0);
    EXPECT_EQ(huge.high, 1e300);
}

TEST(ZoomMath, RubberBandClampedAndOrdered)
{
    const ZoomRect r = ClampAndOrder({9000, 6000, 2000, 100}, 1200, 300, 8500, 5300);
    EXPECT_EQ(r.x1, 2000);
    EXPECT_EQ(r.x2, 8500);
    EXPECT_EQ(r.y1, 300);
    EXPECT_EQ(r.y2, 5300);
}

TEST(DisplayModes, ScaleTextAndUnknownModes)
{
    struct Case { int mode; double value; const char *text; };
    const Case cases[] = {
        {1, 0.12345, "0.123"},
        {2, 55.26, "55.3"},
        {3, 100.7, "100"}, // energy drops the fraction, as its stored range does
        {9, 1.5, "1.500"}, // an unknown mode reads as absorbance
    };
    const ExportFormats formats;
    for (const Case &c : cases)
        EXPECT_EQ(DisplayModeOrFirst(SpectrumDisplayModes(), c.mode).scaleText(c.value, formats), c.text) << c.mode;

    const RubberBandRules trans = ValueZoomRules(FindDisplayMode(SpectrumDisplayModes(), 2), formats);
    EXPECT_TRUE(trans.zoomValues);
    EXPECT_EQ(trans.valuePattern, "0.0");
    EXPECT_EQ(trans.minValueSpan, 0.1);
    EXPECT_FALSE(ValueZoomRules(nullptr, formats).zoomValues);
}

PeakSearchParams Height(double h)
{
    PeakSearchParams p;
    p.minHeight = h;
    return p;
}

TEST(PeakSearch, HandWorkedSpectrumAtTwoHeights)
{
    // Peaks at 3 (0.80) and 9 (0.60), valley at 6 (0.20). Peak 3: left flank down to 0.10
    // (drop 0.70), right flank walks 0.50, 0.20 (drop 0.60). Valley 6: left top 0.80 (rise
    // 0.60), right top 0.60 (rise 0.40). Peak 9: left base 0.20 (drop 0.40), right walks onto
    // the last point 0.25 (drop 0.35).
    const std::vector<double> a = {0.10, 0.10, 0.40, 0.80, 0.50, 0.30, 0.20, 0.35, 0.45, 0.60, 0.40, 0.25};
    struct Case { double h; std::vector<int> peaks, valleys; };
    const Case cases[] = {
        {0.30, {3, 9}, {6}},
        {0.38, {3}, {6}},
        {0.50, {3}, {}},
        {0.65, {}, {}}, // peak 3's right drop 0.60 is too small
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "H = " << c.h);
        const PeakSearchResult r = FindPeaks(a.data(), int(a.size()), Height(c.h));
        EXPECT_EQ(r.peaks, c.peaks);
        EXPECT_EQ(r.valleys, c.valleys);
    }
}

TEST(PeakSearch, BoundaryCases)
{
    struct Case { std::vector<double> a; double h; std::vector<int> peaks; };
    const Case cases[] = {
        {{0.0, 0.2, 0.3, 0.5, 0.3}, 0.25, {}},
        {{0.0, 0.2, 0.3, 0.5, 0.3}, 0.15, {3}},
        {{0.1, 0.5, 0.1}, 0.001, {1}},
        {{0.05, 0.10, 0.305, 0.30, 0.50, 0.10}, 0.1, {4}},
        {{0.05, 0.10, 0.32, 0.30, 0.50, 0.10}, 0.1, {4}},
        {{0.05, 0.10, 0.32, 0.30, 0.50, 0.10}, 0.25, {}},
        {{0.0, 0.5, 0.25}, 0.25, {}},  // right drop equal to the height
        {{0.5, 0.5}, 0.0001, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.a.size() << " H = " << c.h);
        PeakSearchParams p = Height(c.h);
        p.valleys = false;
        EXPECT_EQ(FindPeaks(c.a.data(), int(c.a.size()), p).peaks, c.peaks);
    }
}

TEST(PeakSearch, FlatTopIsOnePeakAtItsMiddle)
{
    // A run of equal points above the point before it and the point after it is one peak, at
    // its middle point (the first of two); the height test measures the run as one point.
    struct Case { std::vector<double> a; double h; std::vector<int> peaks, valleys; };
    const Case cases[] = {
        {{0.1, 0.5, 0.5, 0.1}, 0.001, {1}, {}},                          // two, at the first point after index 0
        {{0.1, 0.3, 0.5, 0.5, 0.5, 0.3, 0.1}, 0.001, {3}, {}},           // three
        {{0.0, 0.1, 0.6, 0.6, 0.6, 0.6, 0.1}, 0.001, {3}, {}},           // four, ending before the last point
        {{0.5, 0.5, 0.1, 0.2, 0.2}, 0.001, {}, {2}},                     // runs at both ends stand on no point
        {{0.1, 0.5, 0.5, 0.8, 0.1}, 0.001, {3}, {}},                     // a step on a flank is no peak
        {{0.0, 0.2, 0.2, 0.1}, 0.15, {}, {}},                            // right drop 0.1 too small
        {{0.0, 0.2, 0.2, 0.1}, 0.05, {1}, {}},
        {{0.6, 0.4, 0.1, 0.1, 0.1, 0.1, 0.4, 0.1}, 0.2, {6}, {3}},       // a flat valley, and a single peak beside it
        {{0.2, 0.9, 0.5, 0.5, 0.9, 0.2}, 0.3, {1, 4}, {2}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(testing::Message() << "case " << k);
        PeakSearchParams p = Height(c.h);
        p.leftWalkLimit = 0;
        const PeakSearchResult r = FindPeaks(c.a.data(), int(c.a.size()), p);
        EXPECT_EQ(r.peaks, c.peaks);
        EXPECT_EQ(r.valleys, c.valleys);
    }
}

TEST(PeakSearch, DyeExampleShowsItsThreeBands)
{
    // The visible band's top is two equal readings, 0.968 at 546 and 544 nm.
    WlsScan scan;
    ASSERT_TRUE(ReadWlsScan(QStringLiteral(HALVEX_EXAMPLES_DIR "/dye-spectrum.wls"), scan));
    std::vector<double> abs;
    for (const WlsFileRecord &r : scan.records)
        abs.push_back(CalcAbs(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy));
    const PeakSearchResult found = FindPeaks(abs.data(), int(abs.size()), PeakSearchParams());
    std::vector<double> wavelengths;
    for (const int i : found.peaks)
        wavelengths.push_back(scan.records[size_t(i)].WaveLength);
    EXPECT_EQ(wavelengths, (std::vector<double>{546, 280, 230}));
}

TEST(PeakSearch, LeftWalkLimitSwitchesAndCallback)
{
    // With limit 1 the walk never steps onto index 0; with limit 0 it does.
    const std::vector<double> a = {0.0, 0.2, 0.4, 0.6, 0.3, 0.0, 0.0};
    PeakSearchParams p = Height(0.5);
    p.valleys = false;
    EXPECT_TRUE(FindPeaks(a.data(), int(a.size()), p).peaks.empty());
    p.leftWalkLimit = 0;
    EXPECT_EQ(FindPeaks(a.data(), int(a.size()), p).peaks, std::vector<int>{3});

    p = Height(0.001);
    p.peaks = false;
    std::vector<std::pair<bool, int>> found;
    const std::vector<double> b = {0.5, 0.1, 0.5, 0.1, 0.5};
    const PeakSearchResult r = FindPeaks(b.data(), int(b.size()), p, [&](bool isPeak, int i) { found.push_back({isPeak, i}); });
    EXPECT_TRUE(r.peaks.empty());
    EXPECT_EQ(r.valleys, (std::vector<int>{1, 3}));
    EXPECT_EQ(found, (std::vector<std::pair<bool, int>>{{false, 0}, {false, 1}}));
}

TEST(PeakSearch, ValuesThatAreNotFiniteAreLeftOut)
{
    // A derivative over a repeated wavelength is infinite or not a number. Without the rule,
    // 0.5 beside -inf would be a peak and 0.0 beside +inf a valley of infinite size.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> a = {0.0, inf, 0.0, 0.3, 0.0, -inf, 0.5, 0.2, nan, 0.6, 0.1};
    PeakSearchParams p = Height(0.1);
    p.leftWalkLimit = 0;
    const PeakSearchResult r = FindPeaks(a.data(), int(a.size()), p);
    EXPECT_EQ(r.peaks, std::vector<int>{3});
    EXPECT_TRUE(r.valleys.empty());
}

TEST(RangeStats, DescendingSpectrumRanges)
{
    // Points every 1 nm from 600 down to 400 nm.
    std::vector<double> wl, trans;
    for (int w = 600; w >= 400; --w) {
        wl.push_back(w);
        trans.push_back(w == 455 || w == 458 ? 90.0 : (w == 452 ? 5.0 : 50.0));
    }
    const int n = int(wl.size());
    struct Case { double start, end; double firstWl, lastWl; };
    const Case cases[] = {
        {450, 460, 460, 450},
        {460, 450, 460, 450},   // limits in either order
        {450.5, 460.5, 461, 451},
        {700, 800, 600, 600},   // above the spectrum: point 0
        {300, 350, 400, 400},   // below: the last point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const IndexRange r = RangeByWavelength(wl.data(), n, c.start, c.end);
        EXPECT_EQ(wl[r.first], c.firstWl);
        EXPECT_EQ(wl[r.last], c.lastWl);
    }
    const IndexRange r = RangeByWavelength(wl.data(), n, 450, 460);
    EXPECT_EQ(wl[FindMaxIndex(trans.data(), r)], 458); // tie: the earlier point
    EXPECT_EQ(wl[FindMinIndex(trans.data(), r)], 452);
    EXPECT_NEAR(AverageOver(trans.data(), r), (9 * 50.0 + 2 * 90.0 + 5.0 - 50.0) / 11, 1e-12);
}

TEST(RangeStats, AscendingSpectrumAndEdgeCases)
{
    const std::vector<double> wl = {400, 401, 402, 403, 404};
    const std::vector<double> t = {-1.0, -1.0, -1.0, -1.0, -1.0};
    const IndexRange r = RangeByWavelength(wl.data(), 5, 401, 403);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 3);
    EXPECT_EQ(RangeByWavelength(wl.data(), 5, 401.5, 402.5).first, 2);
    EXPECT_EQ(RangeByWavelength(wl.data(), 5, 401.5, 402.5).last, 3);
    // The maximum starts from the range's first point, even when nothing is above 0 %T.
    EXPECT_EQ(FindMaxIndex(t.data(), r), 1);
    // No points: a defined, empty result.
    const IndexRange none = RangeByWavelength(wl.data(), 0, 401, 403);
    EXPECT_GT(none.first, none.last);
    EXPECT_EQ(FindMaxIndex(t.data(), none), 0);
    EXPECT_EQ(AverageOver(t.data(), none), 0.0);
}

} // namespace
} // namespace halvex
