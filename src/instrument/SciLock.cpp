#include "instrument/SciLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace halvex {

QString SciLock::DefaultPath()
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QDir(runtimeDir).exists())
        return runtimeDir + QStringLiteral("/ex_sim_sci.lock");
    return QDir::tempPath() + QStringLiteral("/ex_sim_sci-%1.lock").arg(::getuid());
}

SciLock::SciLock(QString path)
    : m_path(std::move(path))
{
}

SciLock::~SciLock()
{
    release();
}

bool SciLock::acquire(int waitMs)
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // flock has no time limit of its own: retry with short sleeps up to the bound. An
    // uncontended lock is taken on the first try.
    QDeadlineTimer deadline(std::max(waitMs, 0));
    int pauseMs = 1;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            break;
        QThread::msleep(ulong(std::min<qint64>(pauseMs, std::max<qint64>(deadline.remainingTime(), 1))));
        pauseMs = std::min(pauseMs * 2, 20);
    }
    ::close(fd);
    return false;
}

void SciLock::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace halvex
