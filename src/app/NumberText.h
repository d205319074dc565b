#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace halvex {

// Text forms of numbers and Booleans as the settings file and dialogs use them.

// The system's decimal separator: the point of every number the program shows.
[[nodiscard]] QChar SystemDecimalPoint();

// Whole numbers: plain decimal digits, "-" for negatives.
[[nodiscard]] QString FormatWhole(int64_t value);
// Any decimal number (system decimal separator) taken to the nearest whole number, halves to
// even. Empty when the text is not a number or lies outside [min, max].
[[nodiscard]] std::optional<int64_t> ParseWhole(const QString &text, int64_t min, int64_t max);

// A real's general text, the one form of every number the program shows without a pattern
// (dialog fields, formulas, exports): up to 15 significant digits, no trailing zeros, no
// grouping, Latin digits, "-" before a negative value, `point` as the decimal separator and an
// exponent such as 1E-05 for very small or large magnitudes; whole values below 1e15 in plain
// decimal.
[[nodiscard]] QString FormatReal(double value, QChar point = SystemDecimalPoint());
// A finite real always with an exponent, in FormatReal's form of large magnitudes (2E+14,
// 1.5E+09): the fewest digits that give the value back.
[[nodiscard]] QString FormatWithExponent(double value, QChar point = SystemDecimalPoint());
// The one reader of typed, shown and stored numbers: the whole text (blanks around it ignored)
// in the system's form, in the form the program shows (FormatReal, FormatPattern) or in the C
// form ("." point); the locale's direction marks, its own signs, digits and exponent are taken
// too. A group separator is never read as thousands, so "0,500" is no number where "," is not
// the decimal separator. Only finite numbers: "nan", "inf" and a number beyond a double are no
// number.
[[nodiscard]] std::optional<double> ParseReal(const QString &text);
// The number at the start of a text: blanks skipped, read up to the first character that cannot
// continue it, with the system's decimal separator or "." as the point (the locale's marks,
// signs and digits taken as ParseReal takes them); 0 when the text starts with no finite number
// ("546,5" gives 546 where "," is not the decimal separator).
[[nodiscard]] double ParseLeadingReal(const QString &text);

// The shortest text that ParseReal reads back as exactly `value` (C form): what a dialog box
// stands for while it shows a rounded form of the value it was filled from.
[[nodiscard]] QString FormatExactReal(double value);

// Reals in the settings file: up to 15 significant digits in the C form ("." point, no
// grouping), whatever the locale, so that a file reads the same under every locale.
[[nodiscard]] QString FormatStoredReal(double value);
// A stored real: the C form, the same with a decimal comma (as files written under a
// decimal-comma locale hold), or the system's form; finite only, as ParseReal.
[[nodiscard]] std::optional<double> ParseStoredReal(const QString &text);

// Characters of the decimal number at `start`: a sign, digits, one point out of `points` and,
// when `exponent`, an exponent followed by digits; 0 when no digit comes.
[[nodiscard]] int LeadingNumberLength(const QString &text, qsizetype start, const QString &points, bool exponent);

// Booleans: "True" / "False"; read without regard to case, or as a number (0 false).
[[nodiscard]] QString FormatBool(bool value);
[[nodiscard]] std::optional<bool> ParseBool(const QString &text);

// Rounds a finite value to `decimals` places, halves away from zero, working on the value's
// 15-significant-digit decimal form (so 2.675 gives 2.68). Never yields a negative zero.
[[nodiscard]] QString FormatFixed(double value, int decimals, QChar decimalPoint = QLatin1Char('.'));

// Every decimal digit of another script (Arabic-Indic, Devanagari, Myanmar, ...) as the Latin
// digit of the same value; the rest of the text as it is.
[[nodiscard]] QString LatinDigits(const QString &text);

// Formats with a display pattern such as "0.000", " 0.0" or "0": optional leading blanks,
// then "0", then optionally the decimal point and as many "0" as decimals. Latin digits, with
// `point` (data files and text exports pass the one their code page holds). The one form of
// every number shown by a pattern (grids, lists, reports, exports, axis labels): a value
// ShownWithExponent is written as FormatReal writes it, without the pattern's blanks.
[[nodiscard]] QString FormatPattern(double value, const QString &pattern, QChar point = SystemDecimalPoint());
// The same for a value that may not be a number: an infinite or NaN value gives an empty
// text, the one form every list, grid and export shows it in.
[[nodiscard]] QString FormatFinitePattern(double value, const QString &pattern, QChar point = SystemDecimalPoint());

// Whether a value is too large for a pattern of decimals: from a magnitude of 1e15 on, fixed
// decimals would only pad the 15 significant digits a number carries with zeros. Such a value
// is shown as FormatReal shows it (1.7E+308, not 309 digits).
[[nodiscard]] bool ShownWithExponent(double value);

// Five significant digits by the size of the value (reports and grids of result values); a
// value ShownWithExponent as every pattern shows it (FormatPattern).
[[nodiscard]] QString FormatAutoPrecision(double value, QChar point = SystemDecimalPoint());

// Rounds to the nearest whole number, halves to even. Values beyond 64 bits give the nearest
// limit; NaN gives 0.
[[nodiscard]] int64_t RoundHalfEven(double value);

} // namespace halvex
