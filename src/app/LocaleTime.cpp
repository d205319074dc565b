/*
 * Splits a locale's Qt time or date format into pieces (literal text, field, time zone), edits
 * that list and writes it back as a Qt format. ClockTimeFormat removes each zone piece along with
 * the blanks, commas and brackets around it and quotes the literals again; NumericClockFormat only
 * looks for a 12-hour field; DateSeparator reads the first literal after a field. Reading and
 * writing share the rule that "''" stands for one quote.
 */
#include "app/LocaleTime.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <vector>

namespace halvex {
namespace {

// A stretch of a Qt date or time format: literal text (unquoted), a field as Qt writes it, or the
// time zone.
struct Piece {
    enum Kind { Literal, Field, Zone } kind;
    QString text;
};

void AddLiteral(std::vector<Piece> &pieces, const QString &text)
{
    // Neighbouring literals merge, so the text on each side of a zone is one piece that RemoveZone
    // can trim.
    if (!pieces.empty() && pieces.back().kind == Piece::Literal)
        pieces.back().text += text;
    else
        pieces.push_back({Piece::Literal, text});
}

// The text in single quotes from `i` (on the opening quote); "''" stands for one quote, inside
// quotes or out. `i` ends past the closing quote.
QString QuotedText(const QString &format, qsizetype &i)
{
    QString text;
    for (++i; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('\''))
            text += format.at(i);
        else if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\''))
            text += format.at(++i);
        else
            break;
    }
    // Steps past the closing quote; an unclosed quote takes the rest of the format as literal
    // text.
    ++i;
    return text;
}

std::vector<Piece> Pieces(const QString &format)
{
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            // Of a run of two or more quotes the first two make one literal quote and are skipped
            // here; the rest is read in the next round.
            AddLiteral(pieces, run >= 2 ? QStringLiteral("'") : QuotedText(format, i));
            if (run >= 2)
                i += 2;
        } else if (QStringLiteral("hHmszdMy").contains(c)) {
            // The whole run stays one field, e.g. "HH" or "mm".
            pieces.push_back({Piece::Field, format.mid(i, run)});
            i += run;
        } else if (c == QLatin1Char('t')) {
            pieces.push_back({Piece::Zone, {}});
            i += run;
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            // "ap" or "AP" stays a two-character field; a lone "a" is one character, whatever run
            // follows.
            const bool pair = i + 1 < format.size() && (format.at(i + 1) == QLatin1Char('p') || format.at(i + 1) == QLatin1Char('P'));
            pieces.push_back({Piece::Field, format.mid(i, pair ? 2 : 1)});
            i += pair ? 2 : 1;
        } else if (c == QLatin1Char('B') || c == QLatin1Char('b')) { // CLDR day periods
            pieces.push_back({Piece::Field, QStringLiteral("AP")});
            i += run;
        } else {
            AddLiteral(pieces, QString(c));
            ++i;
        }
    }
    return pieces;
}

bool HasField(const std::vector<Piece> &pieces, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k)
        if (pieces[k].kind == Piece::Field)
            return true;
    return false;
}

// The zone leaves with what only framed it: blanks, a comma and brackets on either side.
void RemoveZone(std::vector<Piece> &pieces, size_t zone)
{
    const auto framing = [](QChar c, const char *brackets) {
        return c.isSpace() || c == QLatin1Char(',') || QLatin1String(brackets).contains(c);
    };
    const bool before = zone > 0 && pieces[zone - 1].kind == Piece::Literal;
    const bool after = zone + 1 < pieces.size() && pieces[zone + 1].kind == Piece::Literal;
    QString left = before ? pieces[zone - 1].text : QString();
    QString right = after ? pieces[zone + 1].text : QString();
    const bool separated = !left.isEmpty() || !right.isEmpty();
    // Blanks, commas and an opening bracket come off the end of the text before the zone, a
    // closing bracket and the rest off the start after it: in "HH:mm:ss (t)" both become empty,
    // and no field follows, so the result is "HH:mm:ss".
    while (!left.isEmpty() && framing(left.back(), "(["))
        left.chop(1);
    while (!right.isEmpty() && framing(right.front(), ")]"))
        right.remove(0, 1);
    // Between two fields the zone's place keeps one blank.
    if (separated && left.isEmpty() && right.isEmpty() && HasField(pieces, 0, zone)
        && HasField(pieces, zone + 1, pieces.size()))
        left = QStringLiteral(" ");
    // The zone and its neighbouring literals are erased and what is left of them goes back as one
    // literal: "h:mm:ss t AP" gives "h:mm:ss AP".
    const size_t first = before ? zone - 1 : zone, last = after ? zone + 1 : zone;
    pieces.erase(pieces.begin() + qsizetype(first), pieces.begin() + qsizetype(last) + 1);
    if (!(left + right).isEmpty())
        pieces.insert(pieces.begin() + qsizetype(first), {Piece::Literal, left + right});
}

} // namespace

QString ClockTimeFormat(const QLocale &locale)
{
    std::vector<Piece> pieces = Pieces(locale.timeFormat(QLocale::LongFormat));
    const auto isZone = [](const Piece &piece) { return piece.kind == Piece::Zone; };
    // The search starts over after each removal, since the erase leaves the iterator invalid.
    for (auto zone = std::find_if(pieces.begin(), pieces.end(), isZone); zone != pieces.end();
         zone = std::find_if(pieces.begin(), pieces.end(), isZone))
        RemoveZone(pieces, size_t(zone - pieces.begin()));
    QString format;
    for (const Piece &piece : pieces) {
        // Literals are quoted again with inner quotes doubled: "o'clock" becomes "'o''clock'".
        if (piece.kind == Piece::Field)
            format += piece.text;
        else if (!piece.text.isEmpty())
            format += QLatin1Char('\'') + QString(piece.text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    return format;
}

QString NumericClockFormat(const QLocale &locale)
{
    const std::vector<Piece> pieces = Pieces(locale.timeFormat(QLocale::LongFormat));
    // Any field that starts with lowercase 'h' counts the hours to 12.
    const bool twelve = std::any_of(pieces.begin(), pieces.end(), [](const Piece &piece) {
        return piece.kind == Piece::Field && piece.text.startsWith(QLatin1Char('h'));
    });
    return twelve ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss");
}

QString LocaleTimeText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, ClockTimeFormat(locale));
}

QString DateSeparator(const QLocale &locale)
{
    const std::vector<Piece> pieces = Pieces(locale.dateFormat(QLocale::ShortFormat));
    // The literal must follow a field and not be the last piece: "dd.MM.yy" gives dd, ".", MM,
    // ".", yy, and k = 1 gives ".".
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        if (pieces[k].kind != Piece::Literal || pieces[k - 1].kind != Piece::Field)
            continue;
        QString separator;
        for (const QChar c : pieces[k].text)
            if (c.category() != QChar::Other_Format) // direction marks only order the text on screen
                separator += c;
        separator = separator.trimmed();
        return separator.isEmpty() ? QStringLiteral("/") : separator;
    }
    return QStringLiteral("/");
}

} // namespace halvex
