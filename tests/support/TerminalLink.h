#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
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

// The lock file the serial port keeps while `device` is open, in the folder the port picks: the
// first of its folders that can be read and holds the lock already or can be written. Empty
// when there is none.
inline QString SerialLockPath(const QString &device)
{
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name = QLatin1String("/LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp",
                               "/var/lock/lockdev", "/run/lock"}) {
        const QFileInfo info{QLatin1String(folder)};
        if (info.isReadable() && (QFile::exists(info.filePath() + name) || info.isWritable()))
            return info.filePath() + name;
    }
    return {};
}

// Removes the serial port's lock of `device` when its holder has died (a program stopped by a
// signal leaves it); a lock whose holder lives stays.
inline void DropDeadSerialLock(const QString &device)
{
    const QString path = SerialLockPath(device);
    if (path.isEmpty())
        return;
    QLockFile lock(path);
    if (lock.tryLock(0))
        lock.unlock();
}

} // namespace halvex::test
