#pragma once

#include <QString>

namespace halvex {

// The lock that serialises instrument transactions of every process of the user: an exclusive
// flock on the file "ex_sim_sci.lock" in the user's own runtime folder, which the system drops
// when its holder dies. A second file, the turnstile (the lock file's name + ".queue"), is held
// by a waiter until it has the lock, so a holder that lets go cannot take the lock again before
// a waiter had its turn; the waiter in the turnstile makes the lock file one byte long, so that
// while nobody waits a holder takes the lock without passing the turnstile. While it waits the
// event loop runs, so windows keep painting. Both files stay open between a release and the next
// acquire, so a lock kept for many transactions costs one fstat and two flock calls each time.
class SciLock {
public:
    enum class Failure {
        None,
        TimedOut,     // another holder kept the lock for the whole wait
        Unusable,     // no lock file could be opened (no safe folder, no rights, not a file)
        ForeignOwner, // the lock file belongs to another user
    };

    // "ex_sim_sci.lock" in the user's runtime folder; empty when the user has no safe folder.
    [[nodiscard]] static QString DefaultPath();
    // Whether the lock file and its turnstile at `path` can serve (creating them when missing).
    [[nodiscard]] static Failure CheckFiles(const QString &path);

    explicit SciLock(QString path = DefaultPath());
    SciLock(const SciLock &) = delete;
    SciLock &operator=(const SciLock &) = delete;
    ~SciLock();

    // Takes the lock, waiting at most `waitMs` (the event loop runs meanwhile when there is
    // one); false when it stays taken or the files cannot serve, with the reason in failure().
    [[nodiscard]] bool acquire(int waitMs);
    // Releases the lock when held; its files stay open for the next acquire.
    void release();
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] Failure failure() const { return m_failure; }

private:
    enum class Attempt { Taken, Busy, Failed };
    class WaitScope;

    [[nodiscard]] Attempt tryTake();
    [[nodiscard]] bool turnHeldByOuterWaiter() const;
    [[nodiscard]] bool openLockFile();
    void leaveTurnstile();
    void closeFiles();

    QString m_path;
    int m_fd = -1;
    int m_turnFd = -1;
    bool m_held = false;
    bool m_hasTurn = false;
    bool m_waiterSeen = true; // the lock file said that a waiter stands in the turnstile
    Failure m_failure = Failure::None;
};

} // namespace halvex
