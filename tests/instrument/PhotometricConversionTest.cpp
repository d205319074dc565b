#include "instrument/PhotometricConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvex;

TEST(PhotometricConversionTest, EnergiesToTransmittanceAndAbsorbance)
{
    struct Case {
        int32_t sample, reference, dark;
        double trans, abs;
    };
    const Case cases[] = {
        {30000, 30000, 100, 100.0, 0.0},
        {15050, 30000, 100, 50.0, 0.30103},
        {65535, 1000, 100, 200.0, -0.30103},               // quotient above 200 %
        {50, 30000, 100, -50.0 / 29900.0 * 100.0, 3.0},    // about -0.167 %T, not clamped
        {500, 100, 100, -1.0, 3.0},                         // reference not above dark
        {500, 99, 100, -1.0, 3.0},
        // Own case: 10 % of the span above dark is 10 %T and 1 Abs; dark of 2000 counts.
        {2000 + 4000, 2000 + 40000, 2000, 10.0, 1.0},
        // Energies at the ends of the 32-bit range: the differences must not overflow.
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 100.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << " " << c.reference << " " << c.dark);
        EXPECT_NEAR(CalcTrans(c.sample, c.reference, c.dark), c.trans, 1e-9);
        EXPECT_NEAR(CalcAbs(c.sample, c.reference, c.dark), c.abs, 5e-6);
    }
}

TEST(PhotometricConversionTest, TransmittanceAbsorbanceClampsAndInverse)
{
    EXPECT_DOUBLE_EQ(TransToAbs(100.0), 0.0);
    EXPECT_NEAR(TransToAbs(1.0), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(TransToAbs(0.05), 3.0);   // 3.30103 clamped
    EXPECT_DOUBLE_EQ(TransToAbs(1000.0), -0.5); // -1 clamped
    EXPECT_DOUBLE_EQ(TransToAbs(0.0), 3.0);
    EXPECT_DOUBLE_EQ(TransToAbs(-5.0), 3.0);
    EXPECT_DOUBLE_EQ(TransToAbs(std::nan("")), 3.0);

    EXPECT_NEAR(AbsToTrans(2.0), 1.0, 1e-12);
    EXPECT_NEAR(AbsToTrans(-0.5), 316.227766, 1e-6); // not clamped
    EXPECT_DOUBLE_EQ(AbsToTrans(-400.0), 0.0);        // too large for a double
    EXPECT_DOUBLE_EQ(AbsToTrans(-HUGE_VAL), 0.0);
    EXPECT_DOUBLE_EQ(AbsToTrans(HUGE_VAL), 0.0);
    EXPECT_TRUE(std::isnan(AbsToTrans(std::nan(""))));
    EXPECT_NEAR(AbsToTrans(TransToAbs(37.5)), 37.5, 1e-9);
}
