#pragma once

#include <QString>

namespace halvex {

// The lock that serialises instrument transactions of every process of the user: an exclusive
// flock on the file "ex_sim_sci.lock", which the system drops when its holder dies.
class SciLock {
public:
    // Default lock file: in $XDG_RUNTIME_DIR when set, else "ex_sim_sci-<uid>.lock" in the temp folder.
    [[nodiscard]] static QString DefaultPath();

    explicit SciLock(QString path = DefaultPath());
    SciLock(const SciLock &) = delete;
    SciLock &operator=(const SciLock &) = delete;
    ~SciLock();

    // Takes the lock, waiting at most `waitMs`; false when it stays taken or the file cannot be opened.
    [[nodiscard]] bool acquire(int waitMs);
    // Releases the lock when held.
    void release();
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace halvex
