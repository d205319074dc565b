/*
 * Tests the quantitation pieces that need no window. They cover loading the quantitative
 * measurement section of a settings file into QuaSettings, fixed-width number texts, axis ceilings
 * and the largest standard in use, remaking standard values when the reading set-up changes, and
 * the factors a saved file tells. Each test builds its inputs directly, such as a temporary config
 * file, a QuaStandardTable or a QuaFileContents, and checks a table of cases, with SCOPED_TRACE
 * naming the failing case. ReadFile builds file contents that the factor test then stamps or
 * alters.
 */
#include "app/Settings.h"
#include "documents/quantitation/QuaCurveAxes.h"
#include "documents/quantitation/QuaFileFactors.h"
#include "documents/quantitation/QuaMethodChange.h"
#include "documents/quantitation/QuaNumberText.h"
#include "documents/quantitation/QuaSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace halvex {
namespace {

// Loading from a file without the section fills in the defaults and also writes every key back, so
// a second Settings on the same path must read the texts listed below.
TEST(QuaSettings, EmptySectionGivesDefaultsAndWritesThemBack)
{
    // QTemporaryDir removes its directory when destroyed, so each test starts with no config.ini.
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    QuaSettings s;
    LoadQuaSettings(settings, s);
    EXPECT_EQ(s.QUA_FittingLine, 0);
    EXPECT_EQ(s.QUA_SampleNO, 2);
    EXPECT_EQ(s.QUA_Curve_Item, 1);
    EXPECT_EQ(s.QUA_ConcUnit, QStringLiteral("mg/ml"));
    EXPECT_EQ(s.QUA_WaveLength_No, 1);
    EXPECT_EQ(s.MethodWaveLength, (std::array<double, 3>{546, 546, 546}));
    EXPECT_EQ(s.QUA_WavelengthPara1, 1.0);
    EXPECT_EQ(s.QUA_WavelengthPara2, -1.0);
    EXPECT_EQ(s.QUA_WavelengthPara3, -1.0);

    // Numbers are expected in their shortest text, e.g. 1.0 as "1" and 546 as "546".
    const std::pair<const char *, const char *> written[] = {
        {"Fitting Line", "0"}, {"Sample Number", "2"}, {"Curve Item", "1"},
        {"Curve K0", "0"}, {"Curve K1", "0"}, {"Curve K2", "0"}, {"Curve K3", "0"},
        {"Conc Unit", "mg/ml"}, {"WaveLength Number", "1"},
        {"WaveLength 1", "546"}, {"WaveLength 2", "546"}, {"WaveLength 3", "546"},
        {"WaveLength Para 1", "1"}, {"WaveLength Para 2", "-1"}, {"WaveLength Para 3", "-1"},
    };
    // A fresh Settings on the same path shows that the values written through the first object can
    // be read from the file.
    Settings reread(dir.filePath("config.ini"));
    for (const auto &[key, text] : written)
        EXPECT_EQ(reread.ReadSetting("Quantitative Measurement", key), QLatin1String(text)) << key;
}

// Stored texts that convert replace the defaults; unconvertible ones ("many", "two") leave the
// default in the struct and the stored text as it was.
TEST(QuaSettings, StoredTextsAndUnconvertibleOnes)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("config.ini"));
    const QString section = QStringLiteral("quantitative measurement"); // names match without case
    settings.WriteSetting(section, "fitting line", "3");
    settings.WriteSetting(section, "Sample Number", "many");
    settings.WriteSetting(section, "WaveLength Number", "two");
    settings.WriteSetting(section, "Conc Unit", "ppm");
    settings.WriteSetting(section, "WaveLength 2", "600.5");
    settings.WriteSetting(section, "Curve K2", "-0.25");
    QuaSettings s;
    LoadQuaSettings(settings, s);
    EXPECT_EQ(s.QUA_FittingLine, 3);
    EXPECT_EQ(s.QUA_SampleNO, 2);      // unconvertible: the default, not written back
    EXPECT_EQ(s.QUA_WaveLength_No, 1); // likewise
    EXPECT_EQ(settings.ReadSetting(section, "Sample Number"), QStringLiteral("many"));
    EXPECT_EQ(s.QUA_ConcUnit, QStringLiteral("ppm"));
    EXPECT_EQ(s.MethodWaveLength[1], 600.5);
    EXPECT_EQ(s.QUA_Curve_K2, -0.25);
}

// The cases keep five digits as the integer part grows: 99.995 gives "99.995", 100 gives "100.00"
// and 1000 gives "1000.0". Rounding past a limit moves to the next width, so 9.99951 gives
// "10.000", and a huge value falls back to exponent form.
TEST(QuaNumberText, Get5BitStringPatternsByValue)
{
    // absFormat is the absorbance format passed to Get5BitString; small values take their decimals
    // from it, e.g. "0.000" turns 0.01234 into "0.012".
    struct Case { double value; const char *absFormat, *text; };
    const Case cases[] = {
        {9.9995, "0.0000", "9.9995"},    // the upper limit of the absorbance format
        {9.99951, "0.0000", "10.000"},
        {-9.9999, "0.0000", "-9.9999"},
        {-9.99995, "0.0000", "-10.000"}, // the negative limits carry one more 9
        {0.01234, "0.000", "0.012"},
        {-0.00004, "0.000", "0.000"},
        {99.995, "0.0000", "99.995"},
        {100, "0.0000", "100.00"},
        {999.95, "0.0000", "999.95"},
        {1000, "0.0000", "1000.0"},
        {-99.9995, "0.0000", "-100.00"},
        {-999.995, "0.0000", "-1000.0"},
        {-123.456, "0.0000", "-123.46"},
        {1.7e308, "0.0000", "1.7E+308"}, // not 309 digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(Get5BitString(c.value, QLatin1String(c.absFormat)), QLatin1String(c.text));
    }
}

// The ceiling is strictly above x: tenths below 1 (0.95 gives 1.0), the next whole number up to 10
// (3 gives 4), then the next step of the leading power of ten (10 gives 20, 999 gives 1000).
// Negative x gives 0.1; 10000 and above, and NaN, give 0.
TEST(QuaCurveAxes, NiceCeilingIsTheNextStepAbove)
{
    struct Case { double x, ceiling; };
    const Case cases[] = {
        {0, 0.1}, {0.05, 0.1}, {0.95, 1.0}, {1, 2}, {1.234, 2}, {2.5, 3}, {3, 4}, {9.2, 10},
        {9.99, 10}, {10, 20}, {999, 1000}, {1000, 2000}, {9999, 10000}, {-5, 0.1},
        {10000, 0}, {1e300, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        // The tolerance absorbs rounding in tenth steps such as 0.1 and 1.0.
        EXPECT_NEAR(NiceCeiling(c.x), c.ceiling, 1e-12);
    }
    EXPECT_EQ(AxisFloor(), 0.0);
}

// With one wavelength the largest absorbance comes from row 0, with two from row 2 (the combined
// value). A count below 1 still looks at the first entry, and counts past the table look at all 21
// entries.
TEST(QuaCurveAxes, LargestStandardInUse)
{
    QuaStandardTable t;
    // Entry 3 holds the largest values, so only counts of 4 or more reach it; count 3 with one
    // wavelength gives max(0.4, 1.234, 0.9) = 1.234.
    const double wl1[] = {0.4, 1.234, 0.9, 7.0};
    const double combined[] = {0.2, 0.1, 0.6, 9.0};
    const double conc[] = {3, 7.5, 5, 99};
    for (size_t j = 0; j < 4; ++j) {
        t.StdAbs[0][j] = wl1[j];
        t.StdAbs[2][j] = combined[j];
        t.StdConc[j] = conc[j];
    }
    struct Case { int count; int32_t waveLengthNo; double abs, conc; };
    const Case cases[] = {
        {3, 1, 1.234, 7.5}, {3, 2, 0.6, 7.5}, {1, 1, 0.4, 3}, {0, 2, 0.2, 3}, {-4, 1, 0.4, 3},
        {4, 1, 7.0, 99}, {500, 1, 7.0, 99}, // counts past the table look at its 21 entries
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " standards, " << c.waveLengthNo << " wavelengths");
        EXPECT_EQ(MaxStandardAbs(t, c.count, c.waveLengthNo), c.abs);
        EXPECT_EQ(MaxStandardConc(t, c.count), c.conc);
    }
}

// A measured standard follows a new set-up: its value worked out again from its readings where
// they hold it, else it counts as not measured. One entry read at 0.2 and 0.1 Abs (two
// wavelengths: 0.2 at WL. 1, 0.1 at WL. 2, combined 1·0.2 + 0.5·0.1), the last entry of the table
// (past the standards in use) alike, an entry never measured untouched.
TEST(QuaMethodChange, StandardValuesFollowTheSetUp)
{
    // Both set-ups read at 546 and 620 with factors 1 and 0.5 and differ only in the flag the
    // cases read as "two".
    const QuaReadingSetup one{false, 546, 620, 1, 0.5}, two{true, 546, 620, 1, 0.5};
    // Copies a set-up and applies one change, so each case states only what differs.
    const auto with = [](QuaReadingSetup s, const std::function<void(QuaReadingSetup &)> &change) {
        change(s);
        return s;
    };
    // value0 and value2 are the rows 0 and 2 expected after the change.
    const struct {
        const char *name;
        QuaReadingSetup before, now;
        bool measured;
        double value0, value2; // when still measured
    } cases[] = {
        {"factor 1, one wavelength", one, with(one, [](auto &s) { s.factor1 = 3; }), true, 0.6, 0.25},
        {"factor 1 from 0", with(one, [](auto &s) { s.factor1 = 0; }), one, false, 0, 0},
        {"WL. 1, one wavelength", one, with(one, [](auto &s) { s.waveLength1 = 600; }), false, 0, 0},
        {"WL. 2 and factor 2, one wavelength", one, with(one, [](auto &s) { s.waveLength2 = 700; s.factor2 = 9; }), true, 0.2, 0.25},
        {"one wavelength to two", one, two, false, 0, 0},
        {"factor 1, two wavelengths", two, with(two, [](auto &s) { s.factor1 = 2; }), true, 0.2, 0.45},
        {"factor 2, two wavelengths", two, with(two, [](auto &s) { s.factor2 = -1; }), true, 0.2, 0.1},
        {"WL. 2, two wavelengths", two, with(two, [](auto &s) { s.waveLength2 = 650; }), false, 0, 0},
        {"two wavelengths to one", two, with(one, [](auto &s) { s.factor1 = 2; }), true, 0.4, 0.25},
        {"two wavelengths to one at another WL. 1", two, with(one, [](auto &s) { s.waveLength1 = 600; }), false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuaStandardTable t;
        for (size_t j : {size_t(0), size_t(20)}) {
            // Row 0 holds what the old set-up stored: the raw WL. 1 reading 0.2 with two
            // wavelengths, else 0.2 times factor 1. Factor 1 going from 1 to 3 with one wavelength
            // thus expects 3 · 0.2 = 0.6.
            t.StdAbs[0][j] = c.before.two ? 0.2 : 0.2 * c.before.factor1;
            t.StdAbs[1][j] = 0.1;
            // 0.25 is the combined value under the starting factors, 1 · 0.2 + 0.5 · 0.1.
            t.StdAbs[2][j] = 0.25;
            t.StdAbsMeasured[j] = true;
            t.StdConcEntered[j] = true;
        }
        // Entry 1 was never measured, so its value 7 must come through untouched.
        t.StdAbs[0][1] = 7;
        // With two wavelengths and factor 1 set to 2, row 2 becomes 2 · 0.2 + 0.5 · 0.1 = 0.45
        // while row 0 keeps the raw 0.2. From factor 1 at 0, the stored 0 cannot give back the
        // reading, so the entry ends not measured.
        RemakeStandardValues(t, c.before, c.now);
        for (size_t j : {size_t(0), size_t(20)}) {
            EXPECT_EQ(t.StdAbsMeasured[j], c.measured) << j;
            // Entered concentrations stay entered whatever happens to the absorbance.
            EXPECT_TRUE(t.StdConcEntered[j]);
            if (c.measured) {
                EXPECT_NEAR(t.StdAbs[0][j], c.value0, 1e-12) << j;
                EXPECT_NEAR(t.StdAbs[2][j], c.value2, 1e-12) << j;
                EXPECT_EQ(t.StdAbs[1][j], 0.1);
            }
        }
        EXPECT_FALSE(t.StdAbsMeasured[1]);
        EXPECT_EQ(t.StdAbs[0][1], 7.0);
    }
}

// Three standards read at wavelengths 1 and 2 as given, weighted as a document weighs them: with
// one wavelength the first reading times factor 1, with two both readings kept beside
// factor 1 × A1 + factor 2 × A2.
QuaFileContents ReadFile(bool two, const QuaFactors &f, const std::vector<std::pair<double, double>> &readings)
{
    QuaFileContents file;
    QuaFileParam &p = file.param;
    p.WaveLengthNo = two ? 2 : 1;
    for (size_t j = 0; j < readings.size(); ++j) {
        const auto [a1, a2] = readings[j];
        // Each standard takes six slots in StdAbs: offset 0 is the WL. 1 value (weighted with one
        // wavelength), 1 is the WL. 2 reading and 2 is the combined value; offset 3 holds the
        // factor 1 stamp, as the +0 case below shows.
        p.StdAbs[6 * j] = two ? a1 : a1 * f.factor1;
        // With one wavelength, offsets 1 and 2 stay 0.
        p.StdAbs[1 + 6 * j] = two ? a2 : 0;
        p.StdAbs[2 + 6 * j] = two ? a1 * f.factor1 + a2 * f.factor2 : 0;
        p.StdAbsMeasured[j] = true;
    }
    return file;
}

// The factors a file tells: from its stamp where every entry carries it and the measured values
// follow from it, else (two wavelengths) from readings in other proportions, else none. Slots
// that hold nothing (+0) are no stamp; a stamped factor of 0 is.
TEST(QuaFileFactors, WhatAFileTells)
{
    // A negative factor 2 keeps the combined values apart from a plain sum of the readings.
    const QuaFactors f{2, -0.5};
    // With "alike" readings every combined value is (f1 + f2) · A, so many factor pairs fit. With
    // "apart" readings two standards already fix them: 0.1 f1 + 0.3 f2 = 0.05 and 0.2 f1 + 0.1 f2
    // = 0.35 have only f = (2, -0.5).
    const std::vector<std::pair<double, double>> alike{{0.1, 0.1}, {0.2, 0.2}, {0.31, 0.31}},
        apart{{0.1, 0.3}, {0.2, 0.1}, {0.3, 0.3}};
    // Stamps a copy, so the same unstamped contents serve several cases.
    const auto stamped = [](QuaFileContents file, const QuaFactors &by) {
        StampFactors(file.param, by);
        return file;
    };
    const struct {
        const char *name;
        QuaFileContents file;
        std::optional<QuaFactors> told;
    } cases[] = {
        {"stamped, one wavelength", stamped(ReadFile(false, f, apart), f), f},
        {"stamped, two wavelengths read alike", stamped(ReadFile(true, f, alike), f), f},
        {"not stamped, one wavelength", ReadFile(false, f, apart), std::nullopt},
        {"not stamped, two wavelengths read alike", ReadFile(true, f, alike), std::nullopt},
        {"not stamped, two wavelengths read apart", ReadFile(true, f, apart), f},
        // A factor of 0 travels as every other: the second wavelength alone, or no weight at all.
        {"stamped (0, 1), two wavelengths read alike", stamped(ReadFile(true, {0, 1}, alike), {0, 1}), QuaFactors{0, 1}},
        {"stamped (0, 0), two wavelengths read alike", stamped(ReadFile(true, {0, 0}, alike), {0, 0}), QuaFactors{0, 0}},
        {"stamped with factor 1 at 0", stamped(ReadFile(false, {0, 1}, apart), {0, 1}), QuaFactors{0, 1}},
        {"factor 1 stamped as +0 by an earlier writer",
         [&] {
             // Even with every entry's factor 1 slot at +0, this file is expected to tell (0, 1).
             QuaFileContents file = stamped(ReadFile(true, {0, 1}, alike), {0, 1});
             for (size_t j = 0; j < 21; ++j)
                 file.param.StdAbs[3 + 6 * j] = 0.0;
             return file;
         }(),
         QuaFactors{0, 1}},
        {"stamped, a standard read again under factor 3",
         [&] {
             QuaFileContents file = stamped(ReadFile(false, f, apart), f);
             // Entry 1 stored 0.2 · 2 = 0.4 under the stamp; 0.6 no longer follows from it, and
             // one wavelength has no readings to fall back on.
             file.param.StdAbs[6] = 0.2 * 3;
             return file;
         }(),
         std::nullopt},
        {"stamped, an entry stamped otherwise",
         [&] {
             QuaFileContents file = stamped(ReadFile(false, f, apart), f);
             // The last entry's slot now differs, so not every entry carries the same stamp.
             file.param.StdAbs[3 + 6 * 20] = 1;
             return file;
         }(),
         std::nullopt},
        {"two wavelengths read apart, a sample weighted otherwise",
         [&] {
             QuaFileContents file = ReadFile(true, f, apart);
             // This record needs f1 + f2 = 0.6 / 0.2 = 3, while the standards give 2 − 0.5 = 1.5,
             // so no single pair fits.
             file.records.push_back({QString(), {0.2, 0.2, 0.2 * 3, 0}, 0, QString()});
             return file;
         }(),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QuaFactors> told = FactorsOfFile(c.file);
        // ASSERT ends the case before an empty optional could be dereferenced.
        ASSERT_EQ(told.has_value(), c.told.has_value());
        if (told) {
            EXPECT_EQ(told->factor1, c.told->factor1);
            EXPECT_EQ(told->factor2, c.told->factor2);
            EXPECT_EQ(std::signbit(told->factor1), std::signbit(c.told->factor1)); // a 0 told is no -0
        }
    }
}

} // namespace
} // namespace halvex
