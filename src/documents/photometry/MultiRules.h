#pragma once

#include "app/NumberText.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/MultiSetup.h"

#include <QString>
#include <QStringList>

namespace halvex {

// The text of a multi-wavelength result value: one, two or three decimals above 999.95,
// 99.995 and 9.9995, otherwise (negative values of any size too) the absorbance format.
[[nodiscard]] QString FormatResultValue(double value, const QString &absFormat, QChar point = SystemDecimalPoint());

// The terms of the result formula, one per working wavelength: "+1.000×Abs(546.0nm)" ("+"
// written for zero and above, a negative coefficient brings its "-"), or in the printed form
// "+(-0.500)×Abs(600.0nm)"; with the decimal separator and multiplication sign of `formats`.
[[nodiscard]] QStringList MultiFormulaTerms(const MultiSetup &setup, bool printedForm, const ExportFormats &formats = {});
// The formula line of the exports: "Result = " and the terms, or the error text without any.
[[nodiscard]] QString MultiFormulaLine(const MultiSetup &setup, const ExportFormats &formats = {});

// Puts the first `count` working wavelengths into descending order, each coefficient with its
// wavelength; equal wavelengths keep their order. Slots from `count` on are not touched.
void SortWavelengths(MultiSetup &setup, int count);

// The values a settings box shows before the document's are put in, or in place of a text
// that is no fit number: working wavelength (nm) and coefficient.
inline constexpr double kDefaultWorkWavelength = 546.0;
inline constexpr double kDefaultCoefficient = 1.0;

// The text a working-wavelength box shows after it lost the focus: the number with one
// decimal, or 546 with one decimal for a text that is not a number or lies outside [minWL, maxWL].
[[nodiscard]] QString CheckWorkWavelengthText(const QString &text, double minWL, double maxWL);
// The text a coefficient box shows after it lost the focus: the text as typed, or 1 with one
// decimal for a text that is not a number or lies outside -99999..99999.
[[nodiscard]] QString CheckCoefficientText(const QString &text);

} // namespace halvex
