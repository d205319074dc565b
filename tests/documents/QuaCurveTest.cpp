/*
 * Tests how the quantitation curve is fitted and used. A table of fit cases goes through
 * FitStandards, first at one wavelength and then reading the two-wavelength value. CreateCurve is
 * then checked for incomplete standards, for how the method and wavelength count choose the fit,
 * and for counts outside the table. ConcFromAbs is checked for each method and curve source.
 * Standards() builds the input tables and ExpectFit compares each FitResult with its case.
 */
#include "documents/quantitation/QuaCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace halvex {
namespace {

using Pairs = std::vector<std::pair<double, double>>; // (absorbance, concentration)
// The fitting methods by number.
constexpr int32_t kZeroCrossing = 0, kLinear = 1, kSecondOrder = 2, kThirdOrder = 3;

// A table whose first standards are complete, their absorbances in value absIndex.
QuaStandardTable Standards(const Pairs &pairs, int absIndex = 0)
{
    // Only absorbance row absIndex is written, so a fit that reads another row does not see these
    // values.
    QuaStandardTable t;
    for (size_t j = 0; j < pairs.size(); ++j) {
        t.StdAbs[size_t(absIndex)][j] = pairs[j].first;
        t.StdConc[j] = pairs[j].second;
        // Both flags are set for each pair so CreateCurve counts these entries as complete;
        // entries past pairs.size() keep the table's defaults.
        t.StdAbsMeasured[j] = true;
        t.StdConcEntered[j] = true;
    }
    return t;
}

// One expected fit. K3 is not listed because every case expects it to be 0, including the
// third-order method.
struct FitCase {
    const char *what;
    int32_t method;
    Pairs standards;
    bool accepted;
    double k0, k1, k2, r;
};

void ExpectFit(const FitResult &got, const FitCase &c)
{
    // Accepted and rejected cases are compared on every coefficient. A zero-crossing fit refused
    // only for |r| below 0.8 still expects its K1 and r, while a failure in the arithmetic expects
    // zeros and r = 1.
    EXPECT_EQ(got.accepted, c.accepted);
    // Expected values worked in exact rational arithmetic, then rounded to doubles.
    constexpr double kTol = 1e-9;
    EXPECT_NEAR(got.k.K0, c.k0, kTol);
    EXPECT_NEAR(got.k.K1, c.k1, kTol);
    EXPECT_NEAR(got.k.K2, c.k2, kTol);
    EXPECT_EQ(got.k.K3, 0.0);
    EXPECT_NEAR(got.r, c.r, kTol);
    // Checked on top of the tolerance: an r of 1.0000000000000002 lies within 1e-9 of 1 but fails
    // here.
    EXPECT_LE(std::fabs(got.r), 1.0);
}

// Non-finite concentrations for the cases whose sums cannot be formed.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rejections that fail on their arithmetic store nothing: K0..K3 = 0 and r = 1.
const FitCase kFitCases[] = {
    // Through the origin; r over the standards plus the origin, with the standards' means.
    {"zero crossing, one standard", kZeroCrossing, {{0.5, 2}}, true, 0, 4, 0, 1},
    {"zero crossing", kZeroCrossing, {{0.2, 1.1}, {0.4, 1.9}, {0.6, 3.2}}, true, 0, 5.178571428571429, 0, 0.9967699852297609},
    {"zero crossing, falling: r keeps its sign", kZeroCrossing, {{0.1, -1}, {0.2, -2.1}, {0.3, -2.9}}, true, 0, -9.928571428571429, 0, -0.9984237290480587},
    {"zero crossing, |r| below 0.8 keeps K1 and r", kZeroCrossing, {{0.1, 5}, {0.2, 1}, {0.3, 4}}, false, 0, 13.571428571428571, 0, 0.5201915521577888},
    // The r formula gives 1.0000000000000002 here in doubles.
    {"zero crossing, perfect line", kZeroCrossing, {{0.1, 1}, {0.2, 2}, {0.3, 3}}, true, 0, 10, 0, 1},
    {"zero crossing, no standard", kZeroCrossing, {}, false, 0, 0, 0, 1},
    {"zero crossing, absorbance 0", kZeroCrossing, {{0, 2}}, false, 0, 0, 0, 1},
    {"zero crossing, all concentrations 0", kZeroCrossing, {{0.1, 0}, {0.2, 0}}, false, 0, 0, 0, 1},
    {"zero crossing, infinite concentration", kZeroCrossing, {{0.1, kInf}, {0.2, 2}}, false, 0, 0, 0, 1},

    {"linear, two standards", kLinear, {{1, 2}, {3, 6}}, true, 0, 2, 0, 1},
    {"linear, one standard", kLinear, {{0.5, 2}}, false, 0, 0, 0, 1},
    {"linear", kLinear, {{0.1, 0.9}, {0.25, 2.6}, {0.4, 3.9}, {0.55, 5.7}}, true, -0.12666666666666668, 10.466666666666667, 0, 0.9982600589729163},
    {"linear, falling: r stored positive", kLinear, {{0.1, 5.1}, {0.25, 3.6}, {0.4, 2.1}, {0.55, 0.4}}, true, 6.18, -10.4, 0, 0.9995072677700364},
    {"linear, r exactly 0.8", kLinear, {{1, 9.5}, {3, 13.5}, {1, 6.5}, {3, 10.5}}, true, 6, 2, 0, 0.8},
    {"linear, r 0.7985", kLinear, {{1, 9.5}, {3, 13.5}, {1, 6.5}, {3.01, 10.5}}, false, 0, 0, 0, 1},
    {"linear, r 0.447", kLinear, {{0.1, 1}, {0.2, 3}, {0.3, 1}, {0.4, 3}}, false, 0, 0, 0, 1},
    {"linear, perfect line", kLinear, {{0.1, 1}, {0.2, 2}, {0.3, 3}}, true, 0, 10, 0, 1},
    {"linear, two equal absorbances", kLinear, {{0.5, 1}, {0.5, 2}}, false, 0, 0, 0, 1},
    {"linear, three equal absorbances", kLinear, {{0.3, 1}, {0.3, 2}, {0.3, 3}}, false, 0, 0, 0, 1},
    {"linear, three equal concentrations", kLinear, {{0.1, 0.1}, {0.2, 0.1}, {0.3, 0.1}}, false, 0, 0, 0, 1},
    {"linear, overflowing sums", kLinear, {{0.1, 1e308}, {0.2, -1e308}, {0.3, 1e308}}, false, 0, 0, 0, 1},

    // Second order; r stays 1 and the third-order method fits the same parabola.
    {"second order", kSecondOrder, {{0, 1}, {1, 6}, {2, 17}}, true, 1, 2, 3, 1},
    {"third order", kThirdOrder, {{0, 1}, {1, 6}, {2, 17}}, true, 1, 2, 3, 1},
    {"second order, five standards", kSecondOrder, {{0.1, 0.52}, {0.3, 1.8}, {0.5, 3.4}, {0.8, 6.1}, {1.0, 7.9}}, true, -0.15686871902141786, 6.170333318175618, 1.931881224137147, 1},
    {"second order, two standards", kSecondOrder, {{0.1, 1}, {0.2, 2}}, false, 0, 0, 0, 1},
    {"third order, two distinct absorbances", kThirdOrder, {{0.1, 1}, {0.2, 2}, {0.2, 2.5}}, false, 0, 0, 0, 1},
    {"second order, concentration not a number", kSecondOrder, {{0.1, 1}, {0.2, kNaN}, {0.3, 3}}, false, 0, 0, 0, 1},
};

TEST(QuaFits, OneWavelength)
{
    for (const FitCase &c : kFitCases) {
        SCOPED_TRACE(c.what);
        // The pair count is passed as the standard count, and wavelength count 1 makes the fit
        // read row 0.
        ExpectFit(FitStandards(Standards(c.standards), int(c.standards.size()), c.method, 1), c);
    }
}

// The two-wavelength forms read the two-wavelength value, not the wavelength-1 values.
TEST(QuaFits, TwoWavelengthsReadTheCombinedValue)
{
    for (const FitCase &c : kFitCases) {
        // Cases with fewer than two standards are skipped. The two-wavelength zero-crossing fit
        // refuses a single standard, as the next test shows, so their one-wavelength expectations
        // would not hold.
        if (c.standards.size() < 2)
            continue;
        SCOPED_TRACE(c.what);
        QuaStandardTable t = Standards(c.standards, 2);
        // Row 0 is filled with one absorbance, so a fit that read it instead of row 2 would see
        // all-equal absorbances and be rejected rather than match the case.
        t.StdAbs[0].fill(0.25);
        ExpectFit(FitStandards(t, int(c.standards.size()), c.method, 2), c);
    }
}

TEST(QuaFits, SingleStandardRefusedByTheTwoWavelengthZeroCrossing)
{
    // The same single standard that the one-wavelength zero-crossing fit accepts with K1 = 4 is
    // refused here, and K1 stays 0.
    const FitResult f = FitStandards(Standards({{0.5, 2}}, 2), 1, kZeroCrossing, 2);
    EXPECT_FALSE(f.accepted);
    EXPECT_EQ(f.k.K1, 0.0);
    EXPECT_FALSE(FitStandards(Standards({{0.5, 2}}, 2), 1, kLinear, 2).accepted);
}

TEST(QuaCreateCurve, IncompleteStandardsResetTheFitSilently)
{
    QuaStandardTable t = Standards({{0.1, 1}, {0.2, 2}, {0.3, 3}});
    // Standard 2 loses its entered concentration. With count 3 the outcome is Incomplete, and the
    // fit is reset to K1 = 0 and r = 1.
    t.StdConcEntered[1] = false;
    const CurveOutcome out = CreateCurve(t, 3, 1, 1);
    EXPECT_EQ(out.status, CurveStatus::Incomplete);
    EXPECT_EQ(out.fit.k.K1, 0.0);
    EXPECT_EQ(out.fit.r, 1.0);
    // Entries past the count are not looked at.
    EXPECT_EQ(CreateCurve(t, 1, 0, 1).status, CurveStatus::Accepted);
    // The concentration flag is restored and an absorbance flag is cleared instead, which also
    // makes the standards incomplete.
    t.StdConcEntered[1] = true;
    t.StdAbsMeasured[2] = false;
    EXPECT_EQ(CreateCurve(t, 3, 1, 1).status, CurveStatus::Incomplete);
}

TEST(QuaCreateCurve, MethodAndWavelengthCountChooseTheFit)
{
    // Wavelength-1 values lie on conc = 10·A, two-wavelength values on conc = 20·A + 1.
    QuaStandardTable t = Standards({{0.1, 3}, {0.2, 5}, {0.3, 7}}, 2);
    for (int j = 0; j < 3; ++j)
        t.StdAbs[0][size_t(j)] = t.StdConc[size_t(j)] / 10;
    // Each case gives the method, the wavelength count, the expected status and the expected K0
    // and K1. K2 is expected to be 0 for every method because both rows are exact lines.
    struct Case { int32_t method, waveLengthNo; CurveStatus status; double k0, k1; };
    const Case cases[] = {
        {0, 1, CurveStatus::Accepted, 0, 10},
        {1, 1, CurveStatus::Accepted, 0, 10},
        {1, 2, CurveStatus::Accepted, 1, 20},
        {1, 3, CurveStatus::Accepted, 1, 20}, // any count but 1 takes the combined value
        {2, 2, CurveStatus::Accepted, 1, 20},
        {3, 1, CurveStatus::Accepted, 0, 10},
        {4, 1, CurveStatus::UnknownMethod, 0, 0},
        {-1, 2, CurveStatus::UnknownMethod, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", wavelengths " << c.waveLengthNo);
        // With count 3 the three standards of both rows are complete, so only the method and the
        // wavelength count decide the outcome.
        const CurveOutcome out = CreateCurve(t, 3, c.method, c.waveLengthNo);
        EXPECT_EQ(out.status, c.status);
        EXPECT_NEAR(out.fit.k.K0, c.k0, 1e-9);
        EXPECT_NEAR(out.fit.k.K1, c.k1, 1e-9);
        EXPECT_NEAR(out.fit.k.K2, 0, 1e-9);
    }
}

TEST(QuaCreateCurve, CountsOutsideTheTableAreRejected)
{
    QuaStandardTable t;
    // Every entry lies on conc = 10·A (0.05 and 0.5, 0.10 and 1.0, and so on), so any rejection
    // below comes from the count and not from the data.
    for (int j = 0; j < QuaStandardTable::kEntries; ++j) {
        t.StdAbs[0][size_t(j)] = 0.05 * (j + 1);
        t.StdConc[size_t(j)] = 0.5 * (j + 1);
        t.StdAbsMeasured[size_t(j)] = t.StdConcEntered[size_t(j)] = true;
    }
    for (int method = 0; method <= 3; ++method) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        // For each method, a count of 20 is accepted, while 21, 32767 and -3 are rejected.
        EXPECT_EQ(CreateCurve(t, 20, method, 1).status, CurveStatus::Accepted);
        EXPECT_EQ(CreateCurve(t, 21, method, 1).status, CurveStatus::Rejected);
        EXPECT_EQ(CreateCurve(t, 32767, method, 1).status, CurveStatus::Rejected);
        EXPECT_EQ(CreateCurve(t, -3, method, 1).status, CurveStatus::Rejected);
    }
    // No standard in use: complete, but nothing to fit.
    EXPECT_EQ(CreateCurve(QuaStandardTable{}, 0, 2, 1).status, CurveStatus::Rejected);
}

TEST(QuaConcFromAbs, EachMethodAndCurveSource)
{
    // The fitted curve is conc = 2·A + 0.5 with zero higher terms, so every method on it reduces
    // to that line. For example, A = -1 with method 3 gives 0.5 - 2 = -1.5.
    const CurveCoefficients fitted{0.5, 2, 0, 0};
    // Every entered coefficient is 1, so method n on A = 2 sums the powers of 2 up to 2^n.
    const CurveCoefficients entered{1, 1, 1, 1};
    struct Case { int32_t method, curveItem; double a, conc; };
    const Case cases[] = {
        {3, 2, 2, 15}, // 8 + 4 + 2 + 1
        {2, 2, 2, 7},
        {1, 2, 2, 3},
        {0, 2, 2, 2},
        {1, 1, 2, 4.5}, // fitted 2·A + 0.5
        {0, 1, 2, 4},
        {1, 0, 2, 4.5}, // every source but 2 is the fitted curve
        {3, 1, -1, -1.5},
        {7, 1, 3, 3}, // unknown method: A times the entered K0, in both modes
        {7, 2, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", source " << c.curveItem << ", A " << c.a);
        // Compared with EXPECT_DOUBLE_EQ, since every case works out to an exactly representable
        // value.
        EXPECT_DOUBLE_EQ(ConcFromAbs(c.a, c.method, c.curveItem, fitted, entered), c.conc);
    }
}

} // namespace
} // namespace halvex
