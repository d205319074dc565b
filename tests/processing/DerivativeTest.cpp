/*
 * Checks DifferenceQuotient on worked spectra. Each case passes wavelengths and absorbances in and
 * compares the wavelengths returned unchanged, the derivative stored in abs, and its
 * transmittance, point by point. The expected values fit the forward quotient (a[i] - a[i+1]) /
 * (w[i] - w[i+1]), with the last point repeating the one before it. Ascending and descending
 * inputs therefore give the same slopes, and the count is the shorter input.
 */
#include "processing/DifferenceQuotient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace halvex {
namespace {

TEST(DifferenceQuotient, WorkedCases)
{
    struct Case {
        const char *name;
        std::vector<double> w, a;
        std::vector<double> derivative, trans;
    };
    // Worked cases: "steep fall" is (-0.5 - 3.0) / (500.0078125 - 500) = -3.5 / 0.0078125 = -448.
    // "half nanometre steps" is (0.1 - 0.3) / (400 - 400.5) = 0.4.
    const Case cases[] = {
        {"ascending", {400, 401, 402}, {0.1, 0.3, 0.6}, {0.2, 0.3, 0.3}, {63.0957344, 50.1187234, 50.1187234}},
        {"descending", {402, 401, 400}, {0.6, 0.3, 0.1}, {0.3, 0.2, 0.2}, {50.1187234, 63.0957344, 63.0957344}},
        {"half nanometre steps", {400, 400.5, 401}, {0.1, 0.3, 0.6}, {0.4, 0.6, 0.6}, {39.8107171, 25.1188643, 25.1188643}},
        {"constant", {500, 501, 502, 503}, {0.7, 0.7, 0.7, 0.7}, {0, 0, 0, 0}, {100, 100, 100, 100}},
        {"two points, rising", {500, 501}, {1, 2}, {1, 1}, {10, 10}},
        {"two points, falling", {500, 501}, {2, 1}, {-1, -1}, {1000, 1000}},
        // -448 Abs: 10^450 %T is too large for a double, which gives 0 %T.
        {"steep fall, %T too large", {500.0078125, 500}, {-0.5, 3.0}, {-448, -448}, {0, 0}},
        {"one point", {400}, {0.7}, {0}, {0}},
        {"no points", {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SpectrumArrays r = DifferenceQuotient(c.w, c.a);
        ASSERT_EQ(r.size(), c.w.size());
        ASSERT_EQ(r.abs.size(), c.w.size());
        ASSERT_EQ(r.trans.size(), c.w.size());
        EXPECT_EQ(r.wavelength, c.w);
        for (std::size_t i = 0; i < c.w.size(); ++i) {
            SCOPED_TRACE(i);
            // Derivatives are compared within 1e-12. Transmittances are given to seven decimals as
            // 100 × 10^-derivative (0.2 gives 63.0957344) and are compared within 1e-6.
            EXPECT_NEAR(r.abs[i], c.derivative[i], 1e-12);
            EXPECT_NEAR(r.trans[i], c.trans[i], 1e-6);
        }
    }
}

TEST(DifferenceQuotient, RepeatedWavelengthSpoilsOnlyItsOwnPoint)
{
    // Point 0 divides by 400 - 400, a positive zero, so (0.1 - 0.2) / +0 gives minus infinity.
    // Point 1 is (0.2 - 0.2) / (400 - 401), a zero. Points 2 and 3 are untouched by the repeat.
    const SpectrumArrays r = DifferenceQuotient({400, 400, 401, 402}, {0.1, 0.2, 0.2, 0.4});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(std::isinf(r.abs[0]) && r.abs[0] < 0);
    EXPECT_EQ(r.trans[0], 0.0); // the transmittance of an absorbance below -306
    EXPECT_EQ(r.abs[1], 0.0);
    EXPECT_NEAR(r.abs[2], 0.2, 1e-12);
    EXPECT_NEAR(r.abs[3], 0.2, 1e-12);

    // Equal absorbances as well: not a number, and the last point copies it.
    const SpectrumArrays last = DifferenceQuotient({400, 401, 401}, {0.1, 0.2, 0.2});
    // Point 0 is (0.1 - 0.2) / (400 - 401) = 0.1. Point 1 is 0 / 0.
    EXPECT_NEAR(last.abs[0], 0.1, 1e-12);
    EXPECT_TRUE(std::isnan(last.abs[1]) && std::isnan(last.abs[2]));
    EXPECT_TRUE(std::isnan(last.trans[1]) && std::isnan(last.trans[2]));
}

TEST(DifferenceQuotient, CountIsTheShorterInput)
{
    // Two wavelengths and three absorbances give two points. Point 1, the last, repeats (0.1 -
    // 0.3) / (400 - 401) = 0.2.
    const SpectrumArrays r = DifferenceQuotient({400, 401}, {0.1, 0.3, 5.0});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r.abs[1], 0.2, 1e-12); // the third absorbance is not read
}

} // namespace
} // namespace halvex
