/*
 * Text rules of the multi-wavelength document: how result values and formula terms are written,
 * how working wavelengths are ordered, and what the settings boxes' texts become once checked.
 * Working counts are clamped to 0..15, so they never index past the stored slots.
 */
#include "documents/photometry/MultiRules.h"

#include "app/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace halvex {

QString FormatResultValue(double value, const QString &absFormat, QChar point)
{
    // Larger values get fewer decimals. For example, 1234.5 takes "0.0" and gives "1234.5", 50
    // takes "0.000" and gives "50.000", and 5 or any negative value takes absFormat.
    const QString pattern = value > 999.95   ? QStringLiteral("0.0")
                            : value > 99.995 ? QStringLiteral("0.00")
                            : value > 9.9995 ? QStringLiteral("0.000")
                                             : absFormat;
    return FormatPattern(value, pattern, point);
}

QStringList MultiFormulaTerms(const MultiSetup &setup, bool printedForm, const ExportFormats &formats)
{
    const QChar point = formats.point;
    const int n = std::clamp(setup.MULTI_WorkWLNo, 0, kMultiMaxWorkWavelengths);
    QStringList terms;
    for (size_t j = 0; j < size_t(n); ++j) {
        const double k = setup.WorkParameter[j];
        const QString coefficient = FormatPattern(k, QStringLiteral("0.000"), point);
        // A negative coefficient already carries its minus when formatted, so no sign is added for
        // it.
        const QString sign = k >= 0 ? QStringLiteral("+") : QString();
        terms << (printedForm ? QStringLiteral("+(") + coefficient + QLatin1Char(')') : sign + coefficient)
                     + formats.times + QStringLiteral("Abs(") + FormatPattern(setup.WorkWaveLength[j], QStringLiteral("0.0"), point)
                     + QStringLiteral("nm)");
    }
    return terms;
}

QString MultiFormulaLine(const MultiSetup &setup, const ExportFormats &formats)
{
    const QStringList terms = MultiFormulaTerms(setup, false, formats);
    // Zero working wavelengths give no terms, and the line becomes the error text.
    if (terms.isEmpty())
        return QStringLiteral("Error Wavelength and Error Wavelength Coefficient!");
    return QStringLiteral("Result = ") + terms.join(QString());
}

// An exchange sort that swaps neighbours only when the later wavelength is larger: stable.
void SortWavelengths(MultiSetup &setup, int count)
{
    count = std::clamp(count, 0, kMultiMaxWorkWavelengths);
    // count - 1 passes are enough. For example, [500, 700, 600] becomes [700, 500, 600] and then
    // [700, 600, 500] in pass 1, and pass 2 swaps nothing.
    for (int pass = 0; pass < count - 1; ++pass) {
        for (size_t j = 0; j + 1 < size_t(count); ++j) {
            // The strict comparison leaves equal wavelengths in their order.
            if (setup.WorkWaveLength[j] < setup.WorkWaveLength[j + 1]) {
                std::swap(setup.WorkWaveLength[j], setup.WorkWaveLength[j + 1]);
                std::swap(setup.WorkParameter[j], setup.WorkParameter[j + 1]);
            }
        }
    }
}

QString CheckWorkWavelengthText(const QString &text, double minWL, double maxWL)
{
    const std::optional<double> wl = ParseReal(text);
    // The negated range test also rejects NaN.
    if (!wl || !(*wl >= minWL && *wl <= maxWL))
        return FormatPattern(kDefaultWorkWavelength, QStringLiteral("0.0"));
    return FormatPattern(*wl, QStringLiteral("0.0"));
}

QString CheckCoefficientText(const QString &text)
{
    const std::optional<double> value = ParseReal(text);
    // Unlike a wavelength, a valid coefficient is returned as typed, not reformatted.
    if (!value || !(*value >= kMultiCoefficientRange.lowest && *value <= kMultiCoefficientRange.highest))
        return FormatPattern(kDefaultCoefficient, QStringLiteral("0.0"));
    return text;
}

} // namespace halvex
