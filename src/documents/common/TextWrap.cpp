#include "documents/common/TextWrap.h"

#include <QTextBoundaryFinder>

namespace halvex {
namespace {

// A character of the scripts that are written without blanks between words, or one of their
// full-width signs.
bool EastAsian(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return (c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xffef);
    }
}

// Whether the characters on both sides of position k (0 < k < size) include an East Asian one.
bool EastAsianAt(const QString &text, qsizetype k)
{
    const qsizetype before = text.at(k - 1).isLowSurrogate() && k >= 2 ? k - 2 : k - 1;
    const char32_t a = text.at(before).isHighSurrogate() ? QChar::surrogateToUcs4(text.at(before), text.at(k - 1))
                                                         : text.at(before).unicode();
    const char32_t b = text.at(k).isHighSurrogate() && k + 1 < text.size()
        ? QChar::surrogateToUcs4(text.at(k), text.at(k + 1))
        : text.at(k).unicode();
    return EastAsian(a) || EastAsian(b);
}

// A hyphen, after which a word may break ("dye-|spectrum", never "-|5" nor "2026-|03").
bool Hyphen(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010);
}

// The longest start of a line that fits the width, ending between two characters as shown
// (never inside a character made of several code units); at least its first character.
qsizetype FittingStart(const QString &line, double width, const TextWidth &textWidth)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    std::vector<qsizetype> ends;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        ends.push_back(at);
    size_t low = 0, high = ends.size() - 1; // ends[low] is kept even when it does not fit
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (textWidth(line.left(ends[mid])) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return ends[low];
}

} // namespace

std::vector<TextPart> WrapParts(const QString &text)
{
    std::vector<TextPart> parts;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QString joint;
    qsizetype from = 0;
    for (qsizetype k = 1; k <= text.size(); ++k) {
        const bool end = k == text.size();
        if (!end && text.at(k) != QLatin1Char('(') && text.at(k - 1) != QLatin1Char(' ')) {
            if (!EastAsianAt(text, k) && !Hyphen(text.at(k - 1)))
                continue;
            lines.setPosition(k);
            if (!lines.isAtBoundary())
                continue;
        }
        if (!end && text.at(k) == QLatin1Char(' '))
            continue; // a break follows the last of a run of blanks
        QString part = text.mid(from, k - from);
        qsizetype blanks = 0;
        while (!end && blanks < part.size() && part.at(part.size() - 1 - blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks == part.size() && parts.empty())
            continue; // leading blanks: the first part takes them
        parts.push_back({joint, part.left(part.size() - blanks)});
        joint = part.right(blanks);
        from = k;
    }
    if (parts.empty())
        parts.push_back({QString(), text});
    return parts;
}

QStringList JoinParts(const std::vector<TextPart> &parts, double width, const TextWidth &textWidth)
{
    QStringList lines;
    QString line;
    bool first = true;
    for (const TextPart &part : parts) {
        const QString joined = line + part.joint + part.text;
        if (first || textWidth(joined) <= width) {
            line = first ? part.text : joined;
            first = false;
        } else {
            lines << line;
            line = part.text;
        }
    }
    lines << line;
    QStringList fitted;
    for (QString l : lines) {
        while (l.size() > 1 && textWidth(l) > width) {
            const qsizetype n = FittingStart(l, width, textWidth);
            if (n >= l.size())
                break;
            fitted << l.left(n);
            l = l.mid(n);
        }
        fitted << l;
    }
    return fitted;
}

QStringList WrapText(const QString &text, double width, const TextWidth &textWidth)
{
    if (width <= 0 || textWidth(text) <= width)
        return {text};
    return JoinParts(WrapParts(text), width, textWidth);
}

} // namespace halvex
