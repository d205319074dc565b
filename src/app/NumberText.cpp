#include "app/NumberText.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <limits>

namespace halvex {
namespace {

QLocale numberLocale()
{
    QLocale locale; // the system's regional settings unless a default was set
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Decimal digits of |value| rounded half away from zero to `decimals` places, as an integer
// text without a point, from the value's 15-significant-digit form.
QString roundedDigits(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]XX
    QByteArray mant;
    mant.append(buf[0]);
    mant.append(buf + 2, 14);
    const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    // value = 0.mant * 10^(exp10 + 1); keep digits up to 10^-decimals.
    const int keep = exp10 + 1 + decimals; // number of mantissa digits that stay
    if (keep < 0)
        return QStringLiteral("0");
    QByteArray kept = mant.left(keep);
    while (kept.size() < keep)
        kept.append('0');
    const bool roundUp = keep < mant.size() && mant.at(keep) >= '5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                kept[i] = char(kept[i] + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend('1');
    }
    if (kept.isEmpty())
        kept = "0";
    return QString::fromLatin1(kept);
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

QString FormatReal(double value)
{
    return numberLocale().toString(value, 'g', 15);
}

std::optional<double> ParseReal(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = numberLocale().toDouble(t, &ok);
    if (!ok) { // numbers are also accepted in the C form, as instruments and old files write them
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        v = c.toDouble(t, &ok);
    }
    if (!ok)
        return std::nullopt;
    return v;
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
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const QString points = QStringLiteral(".") + QLocale().decimalPoint();
    const int length = LeadingNumberLength(text, start, points, true);
    if (length == 0)
        return 0.0;
    QString number = text.mid(start, length);
    number.replace(QLocale().decimalPoint(), QStringLiteral("."));
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok ? v : 0.0;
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
    QString digits = roundedDigits(value, decimals);
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    const bool allZero = digits.count(QLatin1Char('0')) == digits.size();
    QString out = digits.left(digits.size() - decimals);
    if (decimals > 0)
        out += decimalPoint + digits.right(decimals);
    if (value < 0 && !allZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatPattern(double value, const QString &pattern)
{
    int blanks = 0;
    while (blanks < pattern.size() && pattern.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const int point = pattern.indexOf(QLatin1Char('.'), blanks);
    const int decimals = point < 0 ? 0 : int(pattern.size()) - point - 1;
    return QString(blanks, QLatin1Char(' ')) + FormatFixed(value, decimals, QLocale().decimalPoint().at(0));
}

QString FormatAutoPrecision(double value)
{
    const char *pattern = value > 999.95      ? " 0.0"
                          : value > 99.995    ? " 0.00"
                          : value > 9.9995    ? " 0.000"
                          : value > -9.99995  ? "0.0000"
                          : value > -99.9995  ? "0.000"
                          : value > -999.995  ? "0.00"
                                              : "0.0";
    return FormatPattern(value, QLatin1String(pattern));
}

} // namespace halvex
