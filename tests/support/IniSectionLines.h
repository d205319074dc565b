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

} // namespace halvex
