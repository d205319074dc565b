#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

namespace halvex {

// A file that a library writes by path (a PDF writer, a spreadsheet writer): it is written
// under a temporary name in the target's folder and takes the target's name only when
// commit() is called after a complete write. Until then the old file stays as it was; an
// uncommitted temporary file is removed. The temporary name is hidden and ends in ".tmp",
// so that one left behind by a killed program never passes for an output.
class TempFileCommit {
public:
    explicit TempFileCommit(const QString &target);
    ~TempFileCommit();
    TempFileCommit(const TempFileCommit &) = delete;
    TempFileCommit &operator=(const TempFileCommit &) = delete;

    // False when the target may not be replaced (see MayReplaceFile) or no temporary file could
    // be made in its folder.
    [[nodiscard]] bool isValid() const;
    // Where the library should write.
    [[nodiscard]] QString tempPath() const;
    // Brings the written bytes to the disk, gives the temporary file the permissions of the file
    // it replaces (or the default ones of a new file) and renames it over the target. Call it only
    // after the writer reported success; false (and the old file kept) when any step fails.
    [[nodiscard]] bool commit();

private:
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temp;
};

// True when no file exists at the path or the user may write the one there: a read-only file
// (no write permission, or none for this user) is never replaced by a rename behind its back.
[[nodiscard]] bool MayReplaceFile(const QString &path);

} // namespace halvex
