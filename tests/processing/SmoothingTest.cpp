/*
 * Checks SavitzkyGolaySmooth, which takes wavelengths and absorbances and returns SpectrumArrays.
 * The wavelengths are copied unchanged, abs is smoothed, and trans is 100·10^-abs for each point.
 * Exact results are worked by hand for one to seven points. The other tests cover flat input,
 * inputs of unequal length, empty input, and how far a NaN spreads.
 */
#include "processing/SavitzkyGolaySmooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace halvex {
namespace {

// Builds n wavelengths descending one nanometre at a time from 700, like a scan. The test only
// checks that they are passed through.
std::vector<double> Wavelengths(std::size_t n)
{
    std::vector<double> w;
    for (std::size_t i = 0; i < n; ++i)
        w.push_back(700.0 - double(i));
    return w;
}

// Expected values worked by hand from the filter's rows (sums over their divisors).
TEST(SavitzkyGolaySmooth, WorkedCasesFromOneToSevenPoints)
{
    struct Case {
        const char *name;
        std::vector<double> a;
        std::vector<double> expected;
    };
    // Read from the expected values, the first and last points use rows with divisor 26, the
    // second and second-last use 38, and the inner points use 35. For example, a straight line of
    // five returns its middle value 2 unchanged.
    const Case cases[] = {
        {"one point", {2.6}, {1.7}},
        {"two points", {1, 2}, {41.0 / 26, 46.0 / 38}},
        {"three points", {1, 2, 4}, {29.0 / 26, 94.0 / 38, 89.0 / 26}},
        {"four points", {1, 2, 4, 8}, {29.0 / 26, 70.0 / 38, 185.0 / 38, 178.0 / 26}},
        {"straight line of five", {0, 1, 2, 3, 4}, {6.0 / 26, 32.0 / 38, 2.0, 120.0 / 38, 98.0 / 26}},
        {"seven points", {1, 0, 2, 0, 1, 0, 3},
         {11.0 / 26, 36.0 / 38, 28.0 / 35, 36.0 / 35, 2.0 / 35, 48.0 / 38, 48.0 / 26}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> w = Wavelengths(c.a.size());
        const SpectrumArrays r = SavitzkyGolaySmooth(w, c.a);
        ASSERT_EQ(r.size(), c.a.size());
        ASSERT_EQ(r.abs.size(), c.a.size());
        ASSERT_EQ(r.trans.size(), c.a.size());
        EXPECT_EQ(r.wavelength, w);
        for (std::size_t i = 0; i < c.a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.abs[i], c.expected[i], 1e-12);
            // Transmittance is derived from the expected absorbance: an absorbance of 1 gives
            // 100·10^-1 = 10 %T.
            EXPECT_NEAR(r.trans[i], 100.0 * std::pow(10.0, -c.expected[i]), 1e-9);
        }
    }
}

TEST(SavitzkyGolaySmooth, FlatSpectrumStaysFlat)
{
    const SpectrumArrays r = SavitzkyGolaySmooth(Wavelengths(100), std::vector<double>(100, 1.0));
    ASSERT_EQ(r.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_NEAR(r.abs[i], 1.0, 1e-12);
        EXPECT_NEAR(r.trans[i], 10.0, 1e-10);
    }
}

TEST(SavitzkyGolaySmooth, CountIsTheShorterInputAndEmptyGivesEmpty)
{
    EXPECT_EQ(SavitzkyGolaySmooth({}, {}).size(), 0u);
    // The result has as many points as the shorter input. With three wavelengths, the value at
    // index 2 equals the three-point case's 89/26, so the absorbances 8 and 16 play no part.
    const SpectrumArrays r = SavitzkyGolaySmooth(Wavelengths(3), {1, 2, 4, 8, 16});
    ASSERT_EQ(r.size(), 3u);
    ASSERT_EQ(r.abs.size(), 3u);
    EXPECT_NEAR(r.abs[2], 89.0 / 26, 1e-12); // the points past the third are not read
    EXPECT_EQ(SavitzkyGolaySmooth(Wavelengths(2), {1}).size(), 1u);
}

TEST(SavitzkyGolaySmooth, NotANumberReachesOnlyItsNeighbours)
{
    // With the NaN at index 3, indices 1 to 5 become NaN. That is two points on each side, so each
    // output reads at most two neighbours each way.
    std::vector<double> a(9, 0.5);
    a[3] = std::nan("");
    const SpectrumArrays r = SavitzkyGolaySmooth(Wavelengths(9), a);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const bool reached = i >= 1 && i <= 5;
        EXPECT_EQ(std::isnan(r.abs[i]), reached);
        EXPECT_EQ(std::isnan(r.trans[i]), reached); // never a made-up 0 %T
    }
}

} // namespace
} // namespace halvex
