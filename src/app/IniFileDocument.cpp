/*
 * Parses an INI file's bytes into line records that point into the original buffer, indexes
 * section headers by case-folded name, and rewrites only the lines a caller sets, keeping every
 * other line byte for byte. The constructor splits the lines and hands each to addLine, which
 * records where sections start. value and setValue find a section through m_sectionIndex and a key
 * through findKey, which scans up to the next header. A replaced or inserted line's text goes into
 * m_added and the Line's added index makes text() return it. bytes() joins each line's text with
 * its own line end.
 */
#include "app/IniFileDocument.h"

#include <QStringDecoder>

#include <cctype>

namespace halvex {
namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The character of a "\xHH" at `pos`, or -1 when there is none.
int escapeAt(const QString &text, int pos)
{
    // Four characters are needed from pos, so pos + 3 must still be an index; "\x41" at pos 0 of a
    // 4-character text passes (3 < 4).
    if (pos + 3 >= text.size() || text.at(pos) != QLatin1Char('\\') || text.at(pos + 1) != QLatin1Char('x'))
        return -1;
    const int high = hexDigit(text.at(pos + 2));
    const int low = hexDigit(text.at(pos + 3));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Only a control character or a backslash counts as a decoded escape, so "\x41" stays as four
// characters, matching EncodeIniValue, which never writes an escape for 'A'.
bool isDecodedEscape(int c) { return c >= 0 && (isControl(char16_t(c)) || c == '\\'); }

QString decodeLine(const QByteArray &bytes)
{
    // Each line decodes on its own; any invalid UTF-8 sends the whole line to Latin-1, which maps
    // every byte to a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionNameOf(const QByteArray &line)
{
    qsizetype first = 0;
    // The first non-blank byte must be '[', so "key=[x]" is not a section.
    while (first < line.size() && std::isspace(uchar(line.at(first))))
        ++first;
    if (first >= line.size() || line.at(first) != '[')
        return {};
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('['))
        return {};
    // The name runs to the first ']' and anything after it is ignored: "[ Main ] ; note" gives
    // close = 7 and the name "Main".
    const int close = t.indexOf(']');
    if (close < 0)
        return {};
    return decodeLine(t.mid(1, close - 1)).trimmed();
}

// The key name of a "key=value" line, or a null string for any other line.
QString keyNameOf(const QByteArray &line)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return {};
    QString name = decodeLine(line.left(eq)).trimmed();
    // An empty name, as in "=x", becomes a non-null empty string, because callers read a null name
    // as "not a key line".
    if (name.isNull())
        name = QLatin1String("");
    return name;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair comes off: "'a'" gives a, while "'a\"" is kept whole.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString hexEscape(char16_t c)
{
    // Always two uppercase digits: a tab (9) becomes "\x09", a backslash (92) "\x5C".
    return QLatin1String("\\x") + QString::number(int(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

QString EncodeIniValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        // A backslash is escaped only where it starts a valid "\xHH": "C:\temp" stays as it is,
        // while "\x41" is stored as "\x5Cx41", which DecodeIniValue turns back into "\x41".
        if (isControl(c) || (c == '\\' && escapeAt(value, i) >= 0))
            out += hexEscape(c);
        else
            out += QChar(c);
    }
    return out;
}

QString DecodeIniValue(const QString &stored)
{
    if (!stored.contains(QLatin1String("\\x")))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const int c = escapeAt(stored, i);
        if (isDecodedEscape(c)) {
            out += QChar(char16_t(c));
            // Skips three more characters of the escape; the loop's ++i skips the fourth.
            i += 3;
        } else {
            out += stored.at(i);
        }
    }
    return out;
}

QString IniValueText(const QString &stored) { return DecodeIniValue(unquoted(stored)); }

IniFileDocument::IniFileDocument(const QByteArray &bytes)
    : m_bytes(bytes)
{
    bool newlineKnown = false;
    const qsizetype size = m_bytes.size();
    qsizetype start = 0;
    while (start < size) {
        // A line ends at LF, CR LF or a lone CR.
        qsizetype end = start;
        while (end < size && m_bytes.at(end) != '\n' && m_bytes.at(end) != '\r')
            ++end;
        Line line;
        line.start = start;
        line.length = end - start;
        qsizetype next = end + 1;
        // Only the last line can lack a line end: "a\r\nb" gives "a" with CrLf and "b" with None.
        if (end == size) {
            line.eol = Eol::None;
        } else if (m_bytes.at(end) == '\n') {
            line.eol = Eol::Lf;
        } else if (next < size && m_bytes.at(next) == '\n') {
            line.eol = Eol::CrLf;
            ++next;
        } else {
            line.eol = Eol::Cr;
        }
        // The first line end in the file becomes the one for new lines; a file without any keeps
        // LF.
        if (!newlineKnown && line.eol != Eol::None) {
            m_newline = line.eol;
            newlineKnown = true;
        }
        addLine(line);
        start = next;
    }
}

QByteArray IniFileDocument::text(const Line &line) const
{
    if (line.added >= 0)
        return m_added[size_t(line.added)];
    // The raw-data array refers into m_bytes without copying, which holds because m_bytes is only
    // set in the constructor.
    return QByteArray::fromRawData(m_bytes.constData() + line.start, line.length);
}

void IniFileDocument::addLine(const Line &line)
{
    m_lines.push_back(line);
    const QString name = sectionNameOf(text(line));
    if (name.isNull())
        return;
    const QString folded = name.toCaseFolded();
    // Every header goes into m_sectionStarts, but only the first of a folded name is indexed, so a
    // later repeated "[Main]" is a section that lookups never reach.
    if (!m_sectionIndex.contains(folded))
        m_sectionIndex.insert(folded, int(m_sectionStarts.size()));
    m_sectionStarts.push_back(int(m_lines.size()) - 1);
}

int IniFileDocument::sectionEnd(int section) const
{
    return size_t(section + 1) < m_sectionStarts.size() ? m_sectionStarts[size_t(section + 1)] : int(m_lines.size());
}

int IniFileDocument::findKey(int section, const QString &key) const
{
    const int end = sectionEnd(section);
    for (int i = m_sectionStarts[size_t(section)] + 1; i < end; ++i) {
        const QString name = keyNameOf(text(m_lines[size_t(i)]));
        if (!name.isNull() && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFileDocument::value(const QString &section, const QString &key) const
{
    const auto s = m_sectionIndex.constFind(section.toCaseFolded());
    // A missing section and a missing key both give k = -1 and a null result.
    const int k = s == m_sectionIndex.constEnd() ? -1 : findKey(*s, key);
    if (k < 0)
        return {};
    const QByteArray line = text(m_lines[size_t(k)]);
    // The text after the first '=' is kept raw; an empty value becomes "" so a present empty key
    // differs from a missing one.
    QString value = decodeLine(line.mid(line.indexOf('=') + 1));
    if (value.isNull())
        value = QLatin1String("");
    return value;
}

// Inserts a new line before line `at`; a last line without a line end gets one first.
void IniFileDocument::insertLine(int at, const QByteArray &lineText)
{
    // Without this, the new line would be glued to the old last line: "a=1" with no line end plus
    // "b=2" gives "a=1\nb=2\n".
    if (at > 0 && m_lines[size_t(at - 1)].eol == Eol::None)
        m_lines[size_t(at - 1)].eol = m_newline;
    m_added.push_back(lineText);
    Line line;
    line.added = int(m_added.size()) - 1;
    line.eol = m_newline;
    m_lines.insert(m_lines.begin() + at, line);
    // Headers at or after the insertion point move down one line, so sectionEnd and findKey stay
    // right.
    for (int &start : m_sectionStarts) {
        if (start >= at)
            ++start;
    }
}

bool IniFileDocument::setValue(const QString &section, const QString &key, const QString &storedValue)
{
    // The value is written as given; encoding is the caller's.
    const QByteArray entry = (key + QLatin1Char('=') + storedValue).toUtf8();
    const auto s = m_sectionIndex.constFind(section.toCaseFolded());
    if (s == m_sectionIndex.constEnd()) {
        // The header is inserted before its start is pushed, so insertLine's shift does not move
        // it; the entry then goes at at + 1, past that start.
        const int at = int(m_lines.size());
        insertLine(at, (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8());
        m_sectionIndex.insert(section.toCaseFolded(), int(m_sectionStarts.size()));
        m_sectionStarts.push_back(at);
        insertLine(at + 1, entry);
        return true;
    }
    const int k = findKey(*s, key);
    if (k >= 0) {
        // The read forms are compared: a stored "\"x\"" and a new "x" both read as x, so nothing
        // is rewritten.
        if (IniValueText(value(section, key)) == IniValueText(storedValue))
            return false;
        m_added.push_back(entry);
        // Only the text is replaced; the line keeps its line end, and any earlier added text stays
        // unreferenced in m_added.
        m_lines[size_t(k)].added = int(m_added.size()) - 1;
        return true;
    }
    // After the last non-blank line of the section.
    const int header = m_sectionStarts[size_t(*s)];
    int at = sectionEnd(*s);
    // Blank lines before the next header stay after the new key: header at 0, "a=1" at 1, a blank
    // at 2 and the next header at 3 give at = 2.
    while (at - 1 > header && text(m_lines[size_t(at - 1)]).trimmed().isEmpty())
        --at;
    insertLine(at, entry);
    return true;
}

QByteArray IniFileDocument::bytes() const
{
    QByteArray out;
    out.reserve(m_bytes.size() + 256);
    // A line with Eol::None gets no line end; in the file as read only the last line can have it.
    for (const Line &line : m_lines) {
        out += text(line);
        if (line.eol == Eol::CrLf)
            out += "\r\n";
        else if (line.eol == Eol::Lf)
            out += '\n';
        else if (line.eol == Eol::Cr)
            out += '\r';
    }
    return out;
}

} // namespace halvex
