#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace halvex {

// The "key=value" lines of one section of a settings file, in file order.
inline QStringList SectionLines(const QString &path, const char *section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool inside = false;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QStringLiteral("[%1]").arg(QLatin1String(section));
        else if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

// The keys of "key=value" lines, in their order.
inline QStringList LineKeys(const QStringList &lines)
{
    QStringList keys;
    for (const QString &line : lines)
        keys << line.section(QLatin1Char('='), 0, 0).trimmed();
    return keys;
}

// The keys of one section of a settings file, in file order.
inline QStringList SectionKeys(const QString &path, const char *section)
{
    return LineKeys(SectionLines(path, section));
}

} // namespace halvex
