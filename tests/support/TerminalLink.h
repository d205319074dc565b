#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace halvex::test {

// A name for the pseudo-terminal `device` inside a test's own `folder`, for the program to open.
// The serial port keeps a lock file in the system's lock folder named after the path it opens,
// and the system gives a freed terminal number to the next terminal at once: a lock named after
// the number may still be another test's (of this run or of another run of the suite), left for
// an instant by a port that is closing. A lock named after the link is this test's alone. Empty
// when the link cannot be made.
inline QString TerminalLink(const QString &device, const QString &folder)
{
    const QString link = QDir(folder).filePath(QStringLiteral("terminal"));
    QFile::remove(link);
    return QFile::link(device, link) ? link : QString();
}

} // namespace halvex::test
