#include "processing/SpectrumArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace halvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A spectrum whose absorbances are given; the transmittances are those the absorbances have.
SpectrumArrays ByAbs(std::vector<double> w, std::vector<double> a)
{
    SpectrumArrays s{std::move(w), {}, std::move(a)};
    for (const double v : s.abs)
        s.trans.push_back(100.0 * std::pow(10.0, -v));
    return s;
}

// A spectrum whose transmittances are given; the absorbances are not used by the cases.
SpectrumArrays ByTrans(std::vector<double> w, std::vector<double> t)
{
    SpectrumArrays s{std::move(w), std::move(t), {}};
    s.abs.assign(s.trans.size(), 9.0);
    return s;
}

struct Expected {
    double wavelength, trans, abs;
};

void ExpectResult(const SpectrumArrays &r, const std::vector<Expected> &expected)
{
    ASSERT_EQ(r.size(), expected.size());
    ASSERT_EQ(r.trans.size(), expected.size());
    ASSERT_EQ(r.abs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.wavelength[i], expected[i].wavelength);
        EXPECT_NEAR(r.trans[i], expected[i].trans, 1e-3);
        EXPECT_NEAR(r.abs[i], expected[i].abs, 1e-9);
    }
}

const SpectrumArrays kFourPoints = ByAbs({602.0, 601.0, 600.0, 599.0}, {0.10, 0.20, 0.40, 0.80});

TEST(CombineSpectra, WorkedCases)
{
    using Op = ArithmeticOperation;
    struct Case {
        const char *name;
        SpectrumArrays operand0, operand1;
        Op operation;
        int16_t displayMode;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        // Interpolation between positions 0 and 1, an exact match at j - 1, a point below range.
        {"subtraction of absorbances", ByAbs({601.5, 600.0, 598.0}, {1, 1, 1}), kFourPoints, Op::Subtract, 1,
         {{601.5, 14.125, 0.85}, {600.0, 25.119, 0.60}}},
        // The estimate is 0 just below the first wavelength: position -1 is not tested.
        {"estimate at position 0", ByAbs({601.9}, {1}), kFourPoints, Op::Add, 1, {{601.9, 7.762, 1.11}}},
        // Exact matches at both ends of operand 1 (the estimate is N1 at the last one).
        {"both ends of operand 1", ByAbs({602.0, 599.0}, {1, 1}), kFourPoints, Op::Multiply, 1,
         {{602.0, 79.433, 0.1}, {599.0, 15.849, 0.8}}},
        // The enclosing pair of 605 nm lies two positions away from the estimate: left out.
        {"uneven spacing leaves a point out", ByAbs({610.0, 605.0, 599.7}, {1, 1, 1}),
         ByAbs({610.0, 600.0, 599.9, 599.8, 599.7}, {0.5, 0.5, 0.5, 0.5, 0.25}), Op::Subtract, 1,
         {{610.0, 31.623, 0.5}, {599.7, 17.783, 0.75}}},
        // Estimate 2.525 rounds to 3, whose pair (3, 4) encloses 605 nm; from 2 it is out of reach.
        {"estimate rounds to nearest", ByAbs({605.0}, {1}), ByAbs({610.0, 609.9, 609.8, 609.7, 600.0}, {0.5, 0.5, 0.5, 0.3, 0.1}),
         Op::Add, 1, {{605.0, 6.2648, 1.2030927835}}},
        // Estimate 2.5 rounds to 2, whose pair (1, 2) encloses 600.3 nm; from 3 it is out of reach.
        {"estimate halves to even", ByAbs({600.3}, {1}), ByAbs({600.7, 600.6, 600.1, 600.0}, {0.1, 0.2, 0.7, 0.9}),
         Op::Add, 1, {{600.3, 3.1623, 1.5}}},
        // Spectra stored from low to high give what the same spectra from high to low give.
        {"operand 1 stored from low to high", ByAbs({600.0, 599.0}, {1, 1}),
         ByAbs({599.0, 600.0, 601.0}, {1, 1, 1}), Op::Add, 1, {{600.0, 1.0, 2.0}, {599.0, 1.0, 2.0}}},
        {"both stored from low to high", ByAbs({598.0, 600.0, 601.5}, {1, 1, 1}),
         ByAbs({599.0, 600.0, 601.0, 602.0}, {0.80, 0.40, 0.20, 0.10}), Op::Subtract, 1,
         {{601.5, 14.125, 0.85}, {600.0, 25.119, 0.60}}},
        {"no shared range", ByAbs({700.0, 650.0}, {1, 1}), kFourPoints, Op::Add, 1, {}},
        {"mode 3 combines transmittances", ByTrans({600.0}, {50}), ByTrans({600.0}, {50}), Op::Multiply, 3,
         {{600.0, 2500, -0.5}}},
        // Exact 0 %T, and 50 %T interpolated halfway between 0 and 100 %T.
        {"division of transmittances", ByTrans({601.0, 600.5}, {50, 50}), ByTrans({602, 601, 600}, {25, 0, 100}),
         Op::Divide, 2, {{601.0, 0, 3.0}, {600.5, 1, 2.0}}},
        {"division by an absorbance of 0", ByAbs({600.0}, {0.5}), ByAbs({600.0}, {0.0}), Op::Divide, 1,
         {{600.0, 100, 0.0}}},
        {"transmittances multiplied as percentages", ByTrans({600.0}, {50}), ByTrans({600.0}, {50}), Op::Multiply, 2,
         {{600.0, 2500, -0.5}}},
        {"negative transmittance", ByTrans({600.0}, {20}), ByTrans({600.0}, {50}), Op::Subtract, 2,
         {{600.0, -30, 3.0}}},
        {"empty operand 0", ByAbs({}, {}), kFourPoints, Op::Add, 1, {}},
        {"empty operand 1", kFourPoints, ByAbs({}, {}), Op::Add, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectResult(CombineSpectra(c.operand0, c.operand1, c.operation, c.displayMode), c.expected);
    }
}

TEST(CombineSpectra, ScanMinusItselfOnTenthNanometreGrid)
{
    std::vector<double> w, a;
    for (int i = 0; i < 2001; ++i) {
        w.push_back((7000 - i) / 10.0);
        a.push_back(0.001 * (i % 37));
    }
    const SpectrumArrays scan = ByAbs(w, a);
    const SpectrumArrays r = CombineSpectra(scan, scan, ArithmeticOperation::Subtract, 1);
    ASSERT_EQ(r.size(), w.size());
    EXPECT_EQ(r.wavelength, w);
    for (std::size_t i = 0; i < r.size(); ++i) {
        ASSERT_EQ(r.abs[i], 0.0) << i;
        ASSERT_EQ(r.trans[i], 100.0) << i;
    }
}

TEST(CombineSpectra, NonFiniteValuesNeitherCrashNorGiveMadeUpNumbers)
{
    // Not-a-number wavelengths in operand 0 are left out; an infinite or huge first wavelength
    // in operand 1 gives no position, not a read outside the arrays.
    const SpectrumArrays withNaN = ByAbs({kNaN, 600.0}, {1, 1});
    ExpectResult(CombineSpectra(withNaN, kFourPoints, ArithmeticOperation::Add, 1), {{600.0, 3.981, 1.4}});
    EXPECT_EQ(CombineSpectra(ByAbs({600.0}, {1}), ByAbs({kInf, 500.0}, {1, 1}), ArithmeticOperation::Add, 1).size(), 0u);
    EXPECT_EQ(CombineSpectra(ByAbs({600.0}, {1}), ByAbs({1e300, 500.0}, {1, 1}), ArithmeticOperation::Add, 1).size(), 0u);

    // A quotient that overflows keeps its combined value; its %T is the limit, 0, and the
    // absorbance of an infinite %T is not a number.
    const SpectrumArrays byAbs = CombineSpectra(ByAbs({600.0}, {1.0}), ByAbs({600.0}, {1e-320}), ArithmeticOperation::Divide, 1);
    ASSERT_EQ(byAbs.size(), 1u);
    EXPECT_TRUE(std::isinf(byAbs.abs[0]));
    EXPECT_EQ(byAbs.trans[0], 0.0);
    const SpectrumArrays byTrans = CombineSpectra(ByTrans({600.0}, {50}), ByTrans({600.0}, {1e-320}), ArithmeticOperation::Divide, 2);
    ASSERT_EQ(byTrans.size(), 1u);
    EXPECT_TRUE(std::isinf(byTrans.trans[0]));
    EXPECT_TRUE(std::isnan(byTrans.abs[0]));
}

} // namespace
} // namespace halvex
