#include "app/NumberText.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/ScaleLimits.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/MultiRules.h"
#include "documents/time_scan/TsConfigRules.h"
#include "TestLocale.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <utility>

using namespace halvex;

// Every dialog's number field reads through the one reader: where "," is no decimal separator,
// "0,500" and "546,5" are refused by the field's own check (or read as their leading number at
// the time-scan OK); where it is, they are 0.5 and 546.5.
TEST(NumberFieldRules, EachFieldReadsTypedNumbersInTheUsersLocale)
{
    struct Field {
        const char *name;
        std::function<QString(const QString &)> rule; // the field's outcome as text
    };
    const auto number = [](double v) { return QString::number(v); };
    const Field fields[] = {
        {"scale bottom (Abs)", [&](const QString &t) { return number(CheckScaleBottom(1, t, 0.25)); }},
        {"scale top (%T)", [&](const QString &t) { return number(CheckScaleTop(2, t, 90.0)); }},
        {"scan wavelength", [&](const QString &t) { return number(CheckWavelength(t, 190.0, 1100.0).value); }},
        {"time-scan wavelength", [&](const QString &t) { return number(CheckWorkWavelength(t, 190.0, 1100.0).value); }},
        {"time-scan start", [&](const QString &t) { return number(CheckStartTime(t, QStringLiteral("1000")).value); }},
        {"time-scan box at OK", [&](const QString &t) { return number(ReadRealBox(t)); }},
        {"time-scan seconds at OK", [&](const QString &t) { return number(ReadSecondsBox(t, 77)); }},
        {"multi-wavelength box", [&](const QString &t) { return CheckWorkWavelengthText(t, 190.0, 1100.0); }},
        {"multi-wavelength coefficient", [&](const QString &t) { return CheckCoefficientText(t); }},
        {"DNA wavelength", [&](const QString &t) { return CheckAnalysisWavelengthText(t, 190.0, 1100.0); }},
        {"service dialog", [&](const QString &t) {
             const std::optional<double> v = ParseDialogNumber(t);
             return v ? number(*v) : QStringLiteral("none");
         }},
    };
    struct Case {
        const char *text;
        const char *outcome[11]; // per field, in the order above
    };
    // Outcomes are the same in C and en_US.
    const Case pointCases[] = {
        {"0,500", {"-0.5", "200", "190", "546", "0", "0", "0", "546.0", "1.0", "190.0", "none"}},
        {"546,5", {"-0.5", "200", "190", "546", "0", "546", "546", "546.0", "1.0", "190.0", "none"}},
        {"546.5", {"546.5", "200", "546.5", "546.5", "546", "546.5", "546", "546.5", "546.5", "546.5", "546.5"}},
    };
    const Case commaCases[] = {
        {"0,500", {"0.5", "0.5", "190", "546", "0", "0.5", "0", "546,0", "0,500", "190,0", "0.5"}}, // the box's fixed 546.0
        {"546,5", {"546.5", "200", "546.5", "546.5", "546", "546.5", "546", "546,5", "546,5", "546,5", "546.5"}},
    };
    const auto check = [&](const QLocale &locale, const Case *cases, size_t count) {
        ScopedLocale scoped(locale);
        for (size_t i = 0; i < count; ++i) {
            for (size_t f = 0; f < std::size(fields); ++f) {
                SCOPED_TRACE(testing::Message() << locale.name().toStdString() << ' ' << fields[f].name << " \""
                                                << cases[i].text << '"');
                EXPECT_EQ(fields[f].rule(QString::fromLatin1(cases[i].text)), QLatin1String(cases[i].outcome[f]));
            }
        }
    };
    check(QLocale::c(), pointCases, std::size(pointCases));
    check(QLocale(QLocale::English, QLocale::UnitedStates), pointCases, std::size(pointCases));
    check(QLocale(QLocale::German, QLocale::Germany), commaCases, std::size(commaCases));
}

namespace {

// A locale's own text of a number (its digits, signs, marks and exponent), without grouping.
QString OwnForm(const QLocale &locale, double value)
{
    QLocale own = locale;
    own.setNumberOptions(QLocale::OmitGroupSeparator);
    return own.toString(value, 'g', 15);
}

} // namespace

// Under every locale Qt knows, each kind of number field reads back the value it shows: its
// own check leaves the text as it is and takes the same number. The locale's own form of a
// number (direction marks, its minus sign, digits and exponent) reads as that number too.
TEST(NumberFieldRules, WhatAFieldShowsReadsBackUnderEveryLocale)
{
    const double coefficients[] = {-0.4, 2.5, -12345.678, 1.5e-05, -99999.0, 0.0};
    const double wavelengths[] = {190.0, 546.3, 1100.0};
    const double concentrations[] = {-12.3456, -0.5, 0.00012, 1234.56};
    const int seconds[] = {0, 125, 10000};
    const std::pair<int, double> scales[] = {{1, -0.25}, {1, 2.5}, {2, -1.0}, {2, 95.5}, {3, 65535.0}};
    const QStringList named = {"ar_EG", "ar_SA", "fa_IR", "ks_IN", "ckb_IQ", "sv_SE", "bn_BD", "my_MM"};
    QStringList tried;
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        tried << locale.name();
        const ScopedLocale scoped(locale);
        for (const double k : coefficients) { // multi-wavelength coefficients, DNA factors
            SCOPED_TRACE(k);
            const QString shown = FormatReal(k);
            EXPECT_EQ(CheckCoefficientText(shown), shown);
            EXPECT_EQ(ParseDialogNumber(shown), k) << shown.toStdString();
            EXPECT_EQ(ParseReal(OwnForm(locale, k)), k) << OwnForm(locale, k).toStdString();
        }
        for (const double wl : wavelengths) {
            SCOPED_TRACE(wl);
            const QString shown = FormatPattern(wl, QStringLiteral("0.0"));
            EXPECT_EQ(CheckWorkWavelengthText(shown, 190.0, 1100.0), shown);
            EXPECT_EQ(CheckAnalysisWavelengthText(shown, 190.0, 1100.0), shown);
            EXPECT_EQ(CheckWavelength(shown, 190.0, 1100.0).value, wl);
            EXPECT_EQ(CheckWorkWavelength(shown, 190.0, 1100.0).value, wl);
            EXPECT_EQ(ReadRealBox(shown), wl);
        }
        for (const auto &[mode, value] : scales) {
            SCOPED_TRACE(value);
            const QString shown = FindDisplayMode(SpectrumDisplayModes(), mode)->scaleText(value, ExportFormats{});
            EXPECT_EQ(mode == 1 || mode == 3 ? CheckScaleBottom(mode, shown, 7.0) : CheckScaleTop(mode, shown, 7.0), value);
        }
        for (const double conc : concentrations) { // a concentration box takes the number it shows again
            SCOPED_TRACE(conc);
            const QString shown = FormatAutoPrecision(conc);
            const std::optional<double> read = ParseReal(shown);
            ASSERT_TRUE(read) << shown.toStdString();
            EXPECT_EQ(FormatAutoPrecision(*read), shown);
        }
        for (const int s : seconds) {
            SCOPED_TRACE(s);
            const QString shown = FormatPattern(s, QStringLiteral("0"));
            EXPECT_EQ(CheckStartTime(shown, FormatPattern(20000, QStringLiteral("0"))).value, s);
            EXPECT_EQ(CheckEndTime(FormatPattern(-1, QStringLiteral("0")), shown).value, s);
            EXPECT_EQ(ReadSecondsBox(shown, 77), s);
            EXPECT_EQ(ReadRealBox(FormatPattern(s + 0.5, QStringLiteral("0.0"))), s + 0.5);
        }
        // The texts a box falls back to are in the same form.
        EXPECT_EQ(CheckWorkWavelengthText(QString(), 190.0, 1100.0), FormatPattern(546.0, QStringLiteral("0.0")));
        EXPECT_EQ(CheckCoefficientText(QString()), FormatPattern(1.0, QStringLiteral("0.0")));
        EXPECT_EQ(ParseReal(CheckCoefficientText(QString())), 1.0);
    }
    for (const QString &name : named)
        EXPECT_TRUE(tried.contains(name)) << name.toStdString();
}
