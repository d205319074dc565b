#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

namespace halvex {

// A file that a library writes by path (a PDF printer, a spreadsheet writer): it is written
// under a temporary name in the target's folder and takes the target's name only when
// commit() is called after a complete write. Until then the old file stays as it was; an
// uncommitted temporary file is removed.
class TempFileCommit {
public:
    explicit TempFileCommit(const QString &target);
    ~TempFileCommit();
    TempFileCommit(const TempFileCommit &) = delete;
    TempFileCommit &operator=(const TempFileCommit &) = delete;

    // False when no temporary file could be made in the target's folder.
    [[nodiscard]] bool isValid() const;
    // Where the library should write.
    [[nodiscard]] QString tempPath() const;
    // Gives the temporary file the permissions of the file it replaces (or the default ones of
    // a new file) and renames it over the target.
    [[nodiscard]] bool commit();

private:
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temp;
};

} // namespace halvex
