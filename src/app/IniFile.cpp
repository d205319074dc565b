#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace halvex {
namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return {};
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool isKeyLine(const QString &line, const QString &key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1);
    return true;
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

QString cutToBytes(const QString &value, int maxBytes)
{
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() <= maxBytes)
        return value;
    int end = maxBytes;
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80) // do not split a character
        --end;
    return QString::fromUtf8(utf8.left(end));
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

QString IniFile::read(const QString &section, const QString &key) const
{
    const QStringList lines = readLines(m_path);
    bool inSection = false;
    for (const QString &line : lines) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && isKeyLine(line, key, &value))
            return cutToBytes(unquoted(value), kMaxValueBytes);
    }
    return {};
}

bool IniFile::write(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(m_path);
    const QString entry = key + QLatin1Char('=') + value;

    int sectionStart = -1;  // index of the section's header line
    int lastContent = -1;   // last non-blank line of the section
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        const QString name = sectionName(lines.at(i));
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break; // the section ended without the key
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                lastContent = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (isKeyLine(lines.at(i), key, nullptr)) {
            lines[i] = entry;
            done = true;
        } else if (!lines.at(i).trimmed().isEmpty()) {
            lastContent = i;
        }
    }
    if (!done) {
        if (sectionStart >= 0) {
            lines.insert(lastContent + 1, entry);
        } else {
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(entry);
        }
    }

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

} // namespace halvex
