#include "instrument/SciLock.h"

#include "app/UserRuntimeDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace halvex {
namespace {

constexpr int kMaxPauseMs = 10;

// Waiters of this thread, innermost last. The event loop runs during a wait, so a transaction
// started from it waits on top of the one it interrupted; it must not wait for the turnstile
// that the interrupted one holds for this same thread.
thread_local std::vector<const SciLock *> t_waiters;

QString turnstilePath(const QString &lockPath)
{
    return lockPath + QStringLiteral(".queue");
}

// Opens (or creates) a lock file of this user; refuses one that someone else owns.
int openOwnFile(const QString &path, SciLock::Failure &failure)
{
    failure = SciLock::Failure::Unusable;
    if (path.isEmpty())
        return -1;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (fd < 0) {
        if (::lstat(name.constData(), &st) == 0 && st.st_uid != ::geteuid())
            failure = SciLock::Failure::ForeignOwner;
        return -1;
    }
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        if (statted && st.st_uid != ::geteuid())
            failure = SciLock::Failure::ForeignOwner;
        ::close(fd);
        return -1;
    }
    failure = SciLock::Failure::None;
    return fd;
}

// Lets the event loop run for `ms`; a bare sleep where there is none.
void pause(int ms)
{
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(ulong(ms));
        return;
    }
    bool elapsed = false;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, [&] {
        elapsed = true;
        loop.quit();
    });
    loop.exec();
    if (!elapsed)
        QThread::msleep(ulong(ms)); // no loop runs once the program is quitting
}

} // namespace

// Registers a lock as a waiter of this thread for the length of its wait.
class SciLock::WaitScope {
public:
    explicit WaitScope(const SciLock &lock) { t_waiters.push_back(&lock); }
    ~WaitScope() { t_waiters.pop_back(); }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

QString SciLock::DefaultPath()
{
    const QString folder = UserRuntimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ex_sim_sci.lock");
}

SciLock::Failure SciLock::CheckFiles(const QString &path)
{
    Failure failure = Failure::None;
    for (const QString &file : {path, turnstilePath(path)}) {
        const int fd = openOwnFile(file, failure);
        if (fd < 0)
            return failure;
        ::close(fd);
    }
    return Failure::None;
}

SciLock::SciLock(QString path)
    : m_path(std::move(path))
{
}

SciLock::~SciLock()
{
    release();
    closeFiles();
}

// Opens the lock file unless the open one still has a name: a lock file that was removed, or
// replaced by another under its name, must not leave this holder locking the old one. The open
// file is asked (no path lookup), since every transaction comes here; the same answer tells
// whether a waiter stands in the turnstile (the lock file is not empty then).
bool SciLock::openLockFile()
{
    if (m_fd >= 0) {
        struct stat opened {};
        if (::fstat(m_fd, &opened) == 0 && opened.st_nlink > 0) {
            m_waiterSeen = opened.st_size > 0;
            return true;
        }
        closeFiles();
    }
    m_fd = openOwnFile(m_path, m_failure);
    m_waiterSeen = true; // not known yet: the turnstile way
    return m_fd >= 0;
}

bool SciLock::acquire(int waitMs)
{
    if (m_held)
        return true;
    m_failure = Failure::None;
    if (!openLockFile())
        return false;
    // Nobody waits: the lock is taken without passing the turnstile.
    if (!m_waiterSeen && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_held = true;
        return true;
    }
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    Attempt attempt = Attempt::Busy;
    {
        WaitScope waiting(*this);
        int pauseMs = 1;
        // Each attempt is made here, after the pause's event loop returned: never from a
        // nested loop, where the lock would be held while interrupted code goes on running.
        while ((attempt = tryTake()) == Attempt::Busy && !deadline.hasExpired()) {
            pause(int(std::min<qint64>(pauseMs, std::max<qint64>(deadline.remainingTime(), 1))));
            pauseMs = std::min(pauseMs * 2, kMaxPauseMs);
        }
    }
    leaveTurnstile();
    if (attempt == Attempt::Taken) {
        m_held = true;
        return true;
    }
    if (attempt == Attempt::Busy)
        m_failure = Failure::TimedOut;
    else if (m_failure == Failure::None)
        m_failure = Failure::Unusable;
    if (attempt == Attempt::Failed)
        closeFiles();
    return false;
}

SciLock::Attempt SciLock::tryTake()
{
    if (!m_hasTurn && !turnHeldByOuterWaiter()) {
        if (m_turnFd < 0 && (m_turnFd = openOwnFile(turnstilePath(m_path), m_failure)) < 0)
            return Attempt::Failed;
        if (::flock(m_turnFd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
        m_hasTurn = true;
        (void)::ftruncate(m_fd, 1); // tells holders that a waiter stands here
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return Attempt::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
}

bool SciLock::turnHeldByOuterWaiter() const
{
    return std::any_of(t_waiters.begin(), t_waiters.end(), [this](const SciLock *waiter) {
        return waiter != this && waiter->m_hasTurn && waiter->m_path == m_path;
    });
}

void SciLock::leaveTurnstile()
{
    if (m_hasTurn) {
        (void)::ftruncate(m_fd, 0);
        ::flock(m_turnFd, LOCK_UN);
    }
    m_hasTurn = false;
}

void SciLock::closeFiles()
{
    leaveTurnstile();
    for (int *fd : {&m_turnFd, &m_fd}) {
        if (*fd >= 0)
            ::close(*fd); // closing drops the file's flock
        *fd = -1;
    }
    m_held = false;
}

void SciLock::release()
{
    if (!m_held)
        return;
    ::flock(m_fd, LOCK_UN);
    m_held = false;
}

} // namespace halvex
