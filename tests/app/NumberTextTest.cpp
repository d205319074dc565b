#include "app/NumberText.h"
#include "TestLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace halvex;

TEST(FormatAutoPrecision, PicksPatternByStrictThresholds)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {1234.56, " 1234.6"},
        {999.95, " 999.95"},   // not above 999.95: " 0.00"
        {12.3456, " 12.346"},
        {9.9995, "9.9995"},    // "0.0000"
        {1.23456, "1.2346"},
        {0.0, "0.0000"},
        {-9.99995, "-10.000"}, // not above -9.99995: "0.000"
        {-12.3456, "-12.346"},
        {-1000.0, "-1000.0"},
        {-0.00001, "0.0000"},   // never "-0.0000"
        {999999999999999.0, " 999999999999999.0"},
        {1e15, "1E+15"},        // from here on with an exponent, not padded with zeros
        {1.7e308, "1.7E+308"},
        {-2.5e20, "-2.5E+20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatAutoPrecision(c.value), QLatin1String(c.text));
    }
}

// Every number shown by a pattern (grids, exports, reports, axis labels) takes one form: the
// fixed one while it can show the number, the exponent from a magnitude of 1e15 on (309 digits
// of 1e308 once widened a grid column past the others' values).
TEST(FormatPattern, FixedFormUpToTheLimitThenTheExponent)
{
    struct Case {
        double value;
        const char *pattern, *text;
        char point;
    };
    const Case cases[] = {
        {1.25, "0.000", "1.250", '.'},
        {2147483647, "0", "2147483647", '.'}, // the longest time of a time scan
        {999999999999999.0, "0.0", "999999999999999.0", '.'}, // just below the limit
        {-999999999999999.0, "0.0", "-999999999999999.0", '.'},
        {1e15, "0.000", "1E+15", '.'},
        {1234567890123456.0, " 0.0", "1.23456789012346E+15", '.'}, // without the pattern's blank
        {-2.5e20, "0.000", "-2.5E+20", '.'},
        {1e308, "0", "1E+308", '.'},
        {-1e308, "0.0000", "-1E+308", '.'},
        {1.7976931348623157e308, "0.000", "1.79769313486232E+308", '.'},
        {1.7e308, "0.000", "1,7E+308", ','},
        {1e-300, "0.000", "0.000", '.'}, // tiny values keep the fixed form
        {-1e-300, "0.0000", "0.0000", '.'},
        {0.0005, "0.000", "0.001", '.'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " as " << c.pattern);
        EXPECT_EQ(FormatPattern(c.value, QLatin1String(c.pattern), QLatin1Char(c.point)), QLatin1String(c.text));
        EXPECT_EQ(FormatFinitePattern(c.value, QLatin1String(c.pattern), QLatin1Char(c.point)), QLatin1String(c.text));
    }
}

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheDecimalForm)
{
    EXPECT_EQ(FormatFixed(2.675, 2), "2.68");
    EXPECT_EQ(FormatFixed(-2.675, 2), "-2.68");
    EXPECT_EQ(FormatFixed(0.0005, 3), "0.001");
    EXPECT_EQ(FormatFixed(-0.0004, 3), "0.000");
    EXPECT_EQ(FormatFixed(9.9996, 3), "10.000");
    EXPECT_EQ(FormatFixed(546.0, 1), "546.0");
    EXPECT_EQ(FormatFixed(1e-20, 2), "0.00");
    EXPECT_EQ(FormatFixed(123456789.0, 0), "123456789");
    EXPECT_EQ(FormatPattern(0.5, " 0.0"), " 0.5");
    // Rounding that reaches a new leading digit, digits past the fifteenth, a negative zero.
    EXPECT_EQ(FormatFixed(0.5, 0), "1");
    EXPECT_EQ(FormatFixed(-0.45, 0), "0");
    EXPECT_EQ(FormatFixed(999.95, 1), "1000.0");
    EXPECT_EQ(FormatFixed(1.0e20, 2), "100000000000000000000.00");
    EXPECT_EQ(FormatFixed(-1.0e-300, 4), "0.0000");
    EXPECT_EQ(FormatFixed(-0.0, 1), "0.0");
}

// A value that is not a number has one form in every list, grid and export: an empty cell.
TEST(FormatFinitePattern, EmptyForValuesThatAreNotNumbers)
{
    const std::pair<double, const char *> cases[] = {
        {1.25, "1.250"}, {-0.0004, "0.000"}, {HUGE_VAL, ""}, {-HUGE_VAL, ""}, {std::nan(""), ""}};
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatFinitePattern(value, QStringLiteral("0.000")), QLatin1String(text));
    }
}

TEST(NumberText, WholeNumbersRoundHalvesToEvenAndRejectJunk)
{
    EXPECT_EQ(ParseWhole("2", 0, 10), 2);
    EXPECT_EQ(ParseWhole(" 2.5 ", 0, 10), 2);
    EXPECT_EQ(ParseWhole("3.5", 0, 10), 4);
    EXPECT_EQ(ParseWhole("-1.5", -10, 10), -2);
    EXPECT_FALSE(ParseWhole("abc", 0, 10));
    EXPECT_FALSE(ParseWhole("11", 0, 10));
    EXPECT_FALSE(ParseWhole("", 0, 10));
}

TEST(NumberText, BooleansAndRealsInTheSystemForm)
{
    EXPECT_EQ(ParseBool("true"), true);
    EXPECT_EQ(ParseBool("FALSE"), false);
    EXPECT_EQ(ParseBool("0"), false);
    EXPECT_EQ(ParseBool("-1"), true);
    EXPECT_FALSE(ParseBool("yes"));

    EXPECT_EQ(FormatReal(0.001), "0.001");
    EXPECT_EQ(FormatReal(1100.0), "1100");
    EXPECT_EQ(FormatReal(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatWithExponent(2e14), "2E+14");
    EXPECT_EQ(FormatWithExponent(1e15), FormatReal(1e15));
    EXPECT_EQ(FormatWithExponent(-1.5e9), "-1.5E+09");
    EXPECT_EQ(FormatWithExponent(1.7976931348623157e308), "1.7976931348623157E+308");

    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatReal(0.5), "0,5");
    EXPECT_EQ(ParseReal("0,5"), 0.5);
    EXPECT_EQ(FormatPattern(1.25, "0.000"), "1,250");
    EXPECT_EQ(FormatWithExponent(2.5e14), "2,5E+14");
    QLocale::setDefault(saved);
}

// "0,500" typed where "," groups thousands once read as 500 and turned a scale upside down.
TEST(NumberText, OneReaderNeverTakesAGroupSeparatorAsThousands)
{
    struct Case {
        const char *text;
        std::optional<double> strict; // ParseReal
        double leading;               // ParseLeadingReal
    };
    struct LocaleCases {
        QLocale locale;
        std::vector<Case> cases;
    };
    const std::optional<double> none;
    const LocaleCases table[] = {
        {QLocale::c(),
         {{"0,500", none, 0}, {"1,000", none, 1}, {"0.5", 0.5, 0.5}, {" 546.5 ", 546.5, 546.5}, {"546,5", none, 546},
          {"1,000.5", none, 1}, {"-.25", -0.25, -0.25}, {"1e3", 1000, 1000}, {"2e", none, 2}, {"abc", none, 0},
          {"", none, 0}, {"-", none, 0}, {".", none, 0}, {"12 s", none, 12}}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {{"0,500", none, 0}, {"1,000", none, 1}, {"0.5", 0.5, 0.5}, {"546,5", none, 546}, {"1,000.5", none, 1}}},
        {QLocale(QLocale::German, QLocale::Germany),
         {{"0,5", 0.5, 0.5}, {"0,500", 0.5, 0.5}, {"546,5", 546.5, 546.5}, {"1.000", 1, 1}, {"1.000,5", none, 1},
          {"-0,25", -0.25, -0.25}, {"abc", none, 0}}},
    };
    for (const LocaleCases &l : table) {
        ScopedLocale scoped(l.locale);
        for (const Case &c : l.cases) {
            SCOPED_TRACE(testing::Message() << l.locale.name().toStdString() << " \"" << c.text << '"');
            EXPECT_EQ(ParseReal(QString::fromLatin1(c.text)), c.strict);
            EXPECT_EQ(ParseLeadingReal(QString::fromLatin1(c.text)), c.leading);
        }
    }
}

// One form shown in every field: Latin digits, "-", the locale's decimal separator. The reader
// takes it back, and the locale's own form with its direction marks, minus sign, digits and
// exponent; a group separator stays no part of a number there too.
TEST(NumberText, FieldsShowOneFormAndTheReaderTakesTheLocalesOwnToo)
{
    struct Case {
        const char *locale;
        double value;
        const char *shown; // FormatReal
        const char *own;   // the locale's own text of the value
    };
    const Case cases[] = {
        {"ar_EG", -0.4, "-0\u066b4", "\u061c-\u0660\u066b\u0664"},
        {"fa_IR", -0.4, "-0\u066b4", "\u200e\u2212\u06f0\u066b\u06f4"},
        {"ckb_IQ", -2.5, "-2\u066b5", "\u200f-\u0662\u066b\u0665"},
        {"ks_IN", -1.5e-05, "-1\u066b5E-05", "\u200e-\u200e\u06f1\u066b\u06f5\u00d7\u06f1\u06f0^\u200e-\u200e\u06f0\u06f5"},
        {"sv_SE", -1.5e-05, "-1,5E-05", "\u22121,5\u00d710^\u221205"},
        {"mr_IN", 62.9, "62.9", "\u096c\u0968.\u096f"},
        {"C", 1e-05, "1E-05", "1e-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const ScopedLocale scoped{QLocale(QLatin1String(c.locale))};
        EXPECT_EQ(FormatReal(c.value), QString::fromUtf8(c.shown));
        EXPECT_EQ(ParseReal(QString::fromUtf8(c.shown)), c.value);
        EXPECT_EQ(ParseReal(QString::fromUtf8(c.own)), c.value);
        EXPECT_EQ(ParseLeadingReal(QString::fromUtf8(c.own) + QStringLiteral(" s")), c.value);
    }
    const ScopedLocale arabic{QLocale(QStringLiteral("ar_EG"))};
    EXPECT_FALSE(ParseReal(QString::fromUtf8("\u0661\u066c\u0660\u0660\u0660"))); // 1,000 with the locale's group mark
    EXPECT_EQ(ParseLeadingReal(QString::fromUtf8("\u0661\u066c\u0660\u0660\u0660")), 1.0);
}

// "nan", "inf" and a number beyond a double are no number to any reader, as a word is; the
// exact form of a value reads back as that very value.
TEST(NumberText, NoReaderReturnsANumberThatIsNotFinite)
{
    const QString nines(10000, QLatin1Char('9'));
    for (const char *locale : {"en_US", "de_DE", "ar_EG"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        for (const QString &text : {QStringLiteral("nan"), QStringLiteral("NaN"), QStringLiteral("inf"),
                                    QStringLiteral("-inf"), QStringLiteral(" Inf"), QStringLiteral("1e999"),
                                    QStringLiteral("-1e400"), nines}) {
            SCOPED_TRACE(text.left(20).toStdString());
            EXPECT_EQ(ParseReal(text), std::nullopt);
            EXPECT_EQ(ParseStoredReal(text), std::nullopt);
            EXPECT_EQ(ParseLeadingReal(text), 0.0);
        }
        for (const double value : {546.25, 0.0012345, -0.4444, 1e-320, 1.7976931348623157e308, 0.1 + 0.2})
            EXPECT_EQ(ParseReal(FormatExactReal(value)), value);
    }
}
