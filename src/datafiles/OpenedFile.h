#pragma once

#include <QString>

#include <memory>

class QFile;

namespace halvex {

// A data file opened once for reading, from which its header and its records are then read.
// Opening never waits: a FIFO or a device under the name cannot hold the program. Only a
// regular file is kept, judged by the descriptor that was opened, so a name that changes in
// the meantime (a swapped link) cannot pass anything else off. Copies share the one open file.
class OpenedFile {
public:
    // Opens `path` (a link to a regular file is followed). Implicit: every reader that takes an
    // opened file also takes a path, opened in the same way.
    OpenedFile(const QString &path); // NOLINT(google-explicit-constructor)

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }
    // The open file, shared by the copies; null when the path did not open.
    [[nodiscard]] const std::shared_ptr<QFile> &file() const { return m_file; }

private:
    QString m_path;
    std::shared_ptr<QFile> m_file;
};

} // namespace halvex
