#include "app/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace halvex {
namespace {

QLocale numberLocale()
{
    QLocale locale; // the system's regional settings unless a default was set
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QLocale strictCLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

// The marks that set a number's direction in right-to-left locales' texts.
QString withoutDirectionMarks(QString text)
{
    for (const char16_t mark : {u'\u061C', u'\u200E', u'\u200F'})
        text.remove(QChar(mark));
    return text;
}

// A number text in the C form: the locale's direction marks dropped, its signs, digits,
// exponent and decimal separator written as "-", "+", Latin digits, "e" and ".".
QString cFormOf(const QString &text, const QLocale &locale)
{
    QString t = LatinDigits(withoutDirectionMarks(text));
    const std::pair<QString, const char *> symbols[] = {
        {locale.negativeSign(), "-"}, {locale.positiveSign(), "+"}, {locale.exponential(), "e"}, {locale.decimalPoint(), "."}};
    for (const auto &[symbol, cForm] : symbols) {
        const QString own = LatinDigits(withoutDirectionMarks(symbol));
        if (!own.isEmpty())
            t.replace(own, QLatin1String(cForm));
    }
    return t.trimmed();
}

// From this magnitude on a number is shown with an exponent: no decimal form carries more than
// 15 significant digits.
constexpr double kPlainMagnitude = 1e15;

// Decimal digits of |value| rounded half away from zero to `decimals` places, as an integer
// text without a point, from the value's 15-significant-digit form.
std::string roundedDigits(double value, int decimals)
{
    constexpr int kSignificant = 15;
    char buf[64];
    const char *end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kSignificant - 1).ptr;
    // buf: d.dddddddddddddde[+-]XX
    char mant[kSignificant];
    mant[0] = buf[0];
    std::memcpy(mant + 1, buf + 2, kSignificant - 1);
    const char *e = std::find(static_cast<const char *>(buf), end, 'e');
    int exp10 = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exp10);
    // value = 0.mant * 10^(exp10 + 1); keep digits up to 10^-decimals.
    const int keep = exp10 + 1 + decimals; // number of mantissa digits that stay
    if (keep < 0)
        return "0";
    std::string kept(mant, size_t(std::min(keep, kSignificant)));
    kept.resize(size_t(keep), '0');
    if (keep < kSignificant && mant[keep] >= '5') {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[size_t(i)] == '9') {
                kept[size_t(i)] = '0';
            } else {
                ++kept[size_t(i)];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty())
        kept = "0";
    return kept;
}

} // namespace

int64_t RoundHalfEven(double value)
{
    const double rounded = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    // Converting a value outside 64 bits is undefined: those saturate, and NaN gives 0.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(rounded))
        return 0;
    if (rounded >= kTwoTo63)
        return std::numeric_limits<int64_t>::max();
    if (rounded < -kTwoTo63)
        return std::numeric_limits<int64_t>::min();
    return int64_t(rounded);
}

QString FormatWhole(int64_t value)
{
    return QString::number(value);
}

std::optional<int64_t> ParseWhole(const QString &text, int64_t min, int64_t max)
{
    const std::optional<double> real = ParseReal(text);
    if (!real || !std::isfinite(*real))
        return std::nullopt;
    const double r = std::nearbyint(*real);
    if (r < double(min) || r > double(max))
        return std::nullopt;
    return int64_t(r);
}

QString FormatReal(double value, QChar point)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == std::trunc(value) && std::fabs(value) < kPlainMagnitude)
        return FormatWhole(int64_t(value));
    QString text = FormatStoredReal(value);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), point);
    return text;
}

QString FormatWithExponent(double value, QChar point)
{
    QString text = QLocale::c().toString(value, 'e', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), point);
    return text;
}

std::optional<double> ParseReal(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const QLocale locale = numberLocale();
    double v = locale.toDouble(t, &ok);
    // Also the C form, as instruments and old files write it, and the form every field shows,
    // which the locale's own reading refuses where it writes direction marks or native digits.
    if (!ok)
        v = strictCLocale().toDouble(cFormOf(t, locale), &ok);
    // The locale's reading takes "nan" and "inf", and gives an infinity for a number beyond a
    // double: none of them is a number any field holds.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString FormatExactReal(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString FormatStoredReal(double value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'g', 15);
}

std::optional<double> ParseStoredReal(const QString &text)
{
    const QLocale c = strictCLocale();
    bool ok = false;
    QString t = text.trimmed();
    double v = c.toDouble(t, &ok);
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        v = c.toDouble(t.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (ok)
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    return ParseReal(text);
}

int LeadingNumberLength(const QString &text, qsizetype start, const QString &points, bool exponent)
{
    const auto digitAt = [&text](qsizetype i) {
        return i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9';
    };
    qsizetype pos = start;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+')))
        ++pos;
    int digits = 0;
    for (; digitAt(pos); ++pos)
        ++digits;
    if (pos < text.size() && points.contains(text.at(pos)) && (digits > 0 || digitAt(pos + 1)))
        for (++pos; digitAt(pos); ++pos)
            ++digits;
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (exponent && pos < text.size() && (text.at(pos) == QLatin1Char('e') || text.at(pos) == QLatin1Char('E'))) {
        qsizetype e = pos + 1;
        if (e < text.size() && (text.at(e) == QLatin1Char('-') || text.at(e) == QLatin1Char('+')))
            ++e;
        if (digitAt(e)) {
            for (pos = e; digitAt(pos); ++pos) {
            }
        }
    }
    return int(pos - start);
}

double ParseLeadingReal(const QString &text)
{
    const QString t = cFormOf(text, QLocale());
    const int length = LeadingNumberLength(t, 0, QStringLiteral("."), true);
    if (length == 0)
        return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(t.left(length), &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString FormatBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> ParseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> v = ParseReal(t))
        return *v != 0.0;
    return std::nullopt;
}

QString FormatFixed(double value, int decimals, QChar decimalPoint)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf"));
    std::string digits = roundedDigits(value, decimals);
    if (int(digits.size()) < decimals + 1)
        digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    const qsizetype whole = qsizetype(digits.size()) - decimals;
    QString out;
    out.reserve(qsizetype(digits.size()) + 2);
    if (value < 0 && !allZero)
        out += QLatin1Char('-');
    out += QLatin1String(digits.data(), whole);
    if (decimals > 0) {
        out += decimalPoint;
        out += QLatin1String(digits.data() + whole, decimals);
    }
    return out;
}

QChar SystemDecimalPoint()
{
    return QLocale().decimalPoint().at(0);
}

QString LatinDigits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x80 && QChar::category(c) == QChar::Number_DecimalDigit)
            out += QLatin1Char(char('0' + QChar::digitValue(c)));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString FormatPattern(double value, const QString &pattern, QChar point)
{
    if (ShownWithExponent(value))
        return FormatReal(value, point);
    int blanks = 0;
    while (blanks < pattern.size() && pattern.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const int dot = pattern.indexOf(QLatin1Char('.'), blanks);
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    return QString(blanks, QLatin1Char(' ')) + FormatFixed(value, decimals, point);
}

QString FormatFinitePattern(double value, const QString &pattern, QChar point)
{
    return std::isfinite(value) ? FormatPattern(value, pattern, point) : QString();
}

bool ShownWithExponent(double value)
{
    return std::isfinite(value) && std::fabs(value) >= kPlainMagnitude;
}

QString FormatAutoPrecision(double value, QChar point)
{
    const char *pattern = value > 999.95      ? " 0.0"
                          : value > 99.995    ? " 0.00"
                          : value > 9.9995    ? " 0.000"
                          : value > -9.99995  ? "0.0000"
                          : value > -99.9995  ? "0.000"
                          : value > -999.995  ? "0.00"
                                              : "0.0";
    return FormatPattern(value, QLatin1String(pattern), point);
}

} // namespace halvex
