#include "documents/common/ScaleLimits.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/MultiRules.h"
#include "documents/time_scan/TsConfigRules.h"
#include "TestLocale.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
        {"time-scan box at OK", [&](const QString &t) { return number(ReadRealBox(t, 1.25)); }},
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
        {"0,500", {"0.5", "0.5", "190", "546", "0", "0.5", "0", "546.0", "0,500", "190,0", "0.5"}}, // the box's fixed "546.0"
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
