/*
 * Reads and writes the instrument's reply text. AnswerField cuts a reply into CR-ended fields that
 * follow the command's echo, and RefusesCommand tests the first field without copying it.
 * IntegerField and WavelengthField turn a field into a number, and the two NumberText functions
 * format wavelengths for the commands that send them. Integers are parsed through one C locale,
 * built on first use and kept for the program's life.
 */
#include "instrument/AnswerFields.h"

#include "app/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

bool isBlank(QChar c)
{
    // Only these six ASCII white-space characters are trimmed; any other Unicode space counts as
    // part of the field.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Made once: a locale made for each field costs more than reading the number.
const QLocale &numberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

// A field of at most nine digits, with or without a minus sign, as the instrument's readings
// are, read without the locale's number parser, which costs many times more; none otherwise.
std::optional<int32_t> plainInteger(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = text.mid(negative ? 1 : 0);
    // Nine digits at most keep the value at or below 999999999, so the sum below cannot overflow
    // int32_t; a lone "-" has no digits and is refused here.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int32_t value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace

std::optional<QString> AnswerField(const QString &reply, int commandLength, int index)
{
    // The +2 skips the two characters that end the echo. For "getwl" and the reply
    // "getwl\r\n546.5\r", field 1 starts at 7 and is "546.5".
    qsizetype pos = qsizetype(commandLength) + 2;
    for (int i = 1; i <= index; ++i) {
        if (pos >= reply.size())
            return std::nullopt;
        const qsizetype cr = reply.indexOf(QLatin1Char('\r'), pos);
        if (i == index)
            return cr < 0 ? reply.mid(pos) : reply.mid(pos, cr - pos);
        if (cr < 0)
            return std::nullopt;
        // The next field starts right after the CR, so a LF that follows it stays as that field's
        // first character.
        pos = cr + 1;
    }
    return std::nullopt;
}

bool RefusesCommand(const QString &reply, const QString &command)
{
    if (command == QLatin1String(kProbeCommand))
        return false;
    // Field 1 without copying it: the refusal's text, then a CR or the reply's end.
    const QLatin1String refusal(kRefusalAnswer);
    // Clamped to the reply's size, so a reply shorter than the echo gives an empty answer and
    // counts as no refusal.
    const QStringView answer = QStringView(reply).mid(std::min(command.size() + 2, reply.size()));
    return answer.startsWith(refusal)
           && (answer.size() == refusal.size() || answer.at(refusal.size()) == QLatin1Char('\r'));
}

std::optional<int32_t> IntegerField(const QString &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlank(field.at(begin)))
        ++begin;
    while (end > begin && isBlank(field.at(end - 1)))
        --end;
    const QStringView text = QStringView(field).mid(begin, end - begin);
    // This is the fast path; "12.5" or "1e3" falls through to the locale parser, which also
    // refuses "1,000".
    if (const std::optional<int32_t> plain = plainInteger(text))
        return plain;
    bool ok = false;
    const double value = numberLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The range is checked on the rounded value before the conversion. So 2147483647.4 passes,
    // while 2147483648 is refused instead of overflowing the cast.
    const double rounded = std::nearbyint(value);
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(RoundHalfEven(value));
}

std::optional<double> WavelengthField(const QString &field)
{
    qsizetype start = 0;
    while (start < field.size() && isBlank(field.at(start)))
        ++start;
    const int length = LeadingNumberLength(field, start, QStringLiteral("."), false);
    if (length == 0)
        return std::nullopt;
    bool ok = false;
    // Only the characters counted as the leading number are parsed, and the rest of the field is
    // ignored.
    const double value = QLocale::c().toDouble(QStringView(field).mid(start, length), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString SwlNumberText(double wavelength)
{
    if (!std::isfinite(wavelength))
        return QStringLiteral(" 0");
    // 15 significant digits in plain positional form, then trimmed.
    const double magnitude = std::fabs(wavelength);
    // This counts the digits before the point: 546.5 has 3 and gets 12 decimals, while 0.25 has
    // none and gets 14. Either way, 15 significant digits are kept.
    const int intDigits = magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    const int decimals = std::max(0, 15 - std::max(intDigits, 1));
    QString text = QString::number(magnitude, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Below 1 the leading zero goes, so 0.25 becomes ".25" and is sent as " .25".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    // A magnitude that rounds away at this precision, such as 1e-20, is sent as " 0" without a
    // sign.
    if (text.isEmpty() || text == QLatin1String("0"))
        return QStringLiteral(" 0");
    return (wavelength < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

QString LampWlNumberText(double wavelength)
{
    return FormatFixed(wavelength, 1, QLatin1Char('.'));
}

} // namespace halvex
