#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace halvex {

// The one road by which the program writes a file. The bytes go into a temporary file in the
// target's folder; commit() checks that every write succeeded, brings the data to the disk,
// gives the file its name and brings the folder to the disk. Until a successful commit the old
// file stays byte for byte as it was, and a temporary file not committed is removed.
// Where the file system allows, the temporary file has no name at all until commit (a file it
// replaces then needs a hidden name for a moment, for the rename); elsewhere it is hidden and
// ends in ".tmp", so that one left behind never passes for an output. The hidden name fits in a
// folder entry whatever the target's length. A save killed between naming its file and the
// rename leaves that hidden file; the next save of the same target removes it (only a regular
// file of the user's, of that exact name pattern, that no running save holds locked).
class TempFileCommit {
public:
    explicit TempFileCommit(const QString &target);
    ~TempFileCommit();
    TempFileCommit(const TempFileCommit &) = delete;
    TempFileCommit &operator=(const TempFileCommit &) = delete;

    // False when the target may not be replaced (see MayReplaceFile) or no temporary file could
    // be made in its folder.
    [[nodiscard]] bool isValid() const;
    // A name a library that writes by path can open the temporary file under.
    [[nodiscard]] QString tempPath() const;

    // Writes at the end of what was written, or at `offset` (past the end lengthens the file).
    // Once a write failed, every later write and the commit fail too.
    [[nodiscard]] bool write(const QByteArray &bytes);
    [[nodiscard]] bool writeAt(qint64 offset, const char *data, qint64 size);
    // Length of the temporary file, with what device() still holds.
    [[nodiscard]] qint64 size() const;
    // An open, seekable device onto the temporary file for writers that take one, writing
    // through writeAt: a writer that ignores a failed write still cannot get its file committed.
    [[nodiscard]] QIODevice &device();

    // Gives the written file the permissions of the file it replaces (or those of any new file
    // of the user) and puts it in place, as above. Call it only after every writer reported
    // success; false (the old file kept, the temporary file gone) when any step fails.
    [[nodiscard]] bool commit();
    // The system's error number of the first step that failed; 0 while none did.
    [[nodiscard]] int error() const { return m_error; }

private:
    class Device;

    [[nodiscard]] bool putInPlace();
    void discard();

    QString m_target;
    int m_fd = -1;
    QString m_namedTemp; // empty while the temporary file has no name
    qint64 m_end = 0;     // where write() appends
    bool m_failed = false;
    int m_error = 0;
    std::unique_ptr<Device> m_device;
};

// True when no file exists at the path or the user may write the one there: a read-only file
// (no write permission, or none for this user) is never replaced by a rename behind its back.
// Otherwise `systemError` (when given) holds the system's error number of the refusal (a name
// too long, a folder that cannot be searched, EACCES for a read-only file).
[[nodiscard]] bool MayReplaceFile(const QString &path, int *systemError = nullptr);

// Writes the whole file at once through TempFileCommit; on failure `systemError` (when given)
// holds the system's error number of the step that failed.
[[nodiscard]] bool WriteWholeFile(const QString &path, const QByteArray &bytes, int *systemError = nullptr);

} // namespace halvex
