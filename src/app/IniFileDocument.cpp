#include "app/IniFileDocument.h"

#include <QStringDecoder>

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
    if (pos + 3 >= text.size() || text.at(pos) != QLatin1Char('\\') || text.at(pos + 1) != QLatin1Char('x'))
        return -1;
    const int high = hexDigit(text.at(pos + 2));
    const int low = hexDigit(text.at(pos + 3));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool isDecodedEscape(int c) { return c >= 0 && (isControl(char16_t(c)) || c == '\\'); }

QString decodeLine(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionNameOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('['))
        return {};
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
    if (name.isNull())
        name = QLatin1String("");
    return name;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString hexEscape(char16_t c)
{
    return QLatin1String("\\x") + QString::number(int(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

QString EncodeIniValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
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
            i += 3;
        } else {
            out += stored.at(i);
        }
    }
    return out;
}

QString IniValueText(const QString &stored) { return DecodeIniValue(unquoted(stored)); }

IniFileDocument::IniFileDocument(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            addLine(bytes.mid(start), {});
            break;
        }
        const bool crlf = end > start && bytes.at(end - 1) == '\r';
        addLine(bytes.mid(start, end - start - (crlf ? 1 : 0)), crlf ? QByteArray("\r\n") : QByteArray("\n"));
        start = end + 1;
    }
    for (const Section &section : m_sections) {
        for (const Line &line : section.lines) {
            if (!line.eol.isEmpty()) {
                m_newline = line.eol;
                return;
            }
        }
    }
}

void IniFileDocument::addLine(const QByteArray &text, const QByteArray &eol)
{
    const QString name = sectionNameOf(text);
    if (!name.isNull())
        appendSection(name);
    Section &section = m_sections.back();
    section.lines.push_back({text, eol});
    indexLine(section, int(section.lines.size()) - 1);
}

void IniFileDocument::appendSection(const QString &name)
{
    const QString folded = name.toCaseFolded();
    if (!m_sectionIndex.contains(folded))
        m_sectionIndex.insert(folded, int(m_sections.size()));
    m_sections.emplace_back();
}

void IniFileDocument::indexLine(Section &section, int index)
{
    const QByteArray &text = section.lines[size_t(index)].text;
    if (!text.trimmed().isEmpty())
        section.lastContent = index;
    if (index == 0 && &section != &m_sections.front())
        return; // the section's own "[name]" line
    const QString key = keyNameOf(text);
    if (!key.isNull() && !section.keys.contains(key.toCaseFolded()))
        section.keys.insert(key.toCaseFolded(), index);
}

QString IniFileDocument::value(const QString &section, const QString &key) const
{
    const auto s = m_sectionIndex.constFind(section.toCaseFolded());
    if (s == m_sectionIndex.constEnd())
        return {};
    const Section &sec = m_sections[size_t(*s)];
    const auto k = sec.keys.constFind(key.toCaseFolded());
    if (k == sec.keys.constEnd())
        return {};
    const QByteArray &text = sec.lines[size_t(*k)].text;
    QString value = decodeLine(text.mid(text.indexOf('=') + 1));
    if (value.isNull())
        value = QLatin1String("");
    return value;
}

// Gives the file's last line a line end before anything is added after it.
void IniFileDocument::endLastLine()
{
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        if (!s->lines.empty()) {
            if (s->lines.back().eol.isEmpty())
                s->lines.back().eol = m_newline;
            return;
        }
    }
}

bool IniFileDocument::setValue(const QString &section, const QString &key, const QString &storedValue)
{
    const QByteArray entry = (key + QLatin1Char('=') + storedValue).toUtf8();
    const auto s = m_sectionIndex.constFind(section.toCaseFolded());
    if (s == m_sectionIndex.constEnd()) {
        endLastLine();
        addLine((QLatin1Char('[') + section + QLatin1Char(']')).toUtf8(), m_newline);
        addLine(entry, m_newline);
        return true;
    }
    Section &sec = m_sections[size_t(*s)];
    const auto k = sec.keys.constFind(key.toCaseFolded());
    if (k != sec.keys.constEnd()) {
        Line &line = sec.lines[size_t(*k)];
        if (IniValueText(value(section, key)) == IniValueText(storedValue))
            return false;
        line.text = entry;
        return true;
    }
    const int at = sec.lastContent + 1;
    Line &before = sec.lines[size_t(at - 1)];
    if (before.eol.isEmpty())
        before.eol = m_newline; // the file's last line
    sec.lines.insert(sec.lines.begin() + at, Line{entry, m_newline});
    for (auto it = sec.keys.begin(); it != sec.keys.end(); ++it) {
        if (*it >= at)
            ++*it;
    }
    sec.keys.insert(key.toCaseFolded(), at);
    sec.lastContent = at;
    return true;
}

QByteArray IniFileDocument::bytes() const
{
    QByteArray out;
    for (const Section &section : m_sections) {
        for (const Line &line : section.lines)
            out += line.text + line.eol;
    }
    return out;
}

} // namespace halvex
