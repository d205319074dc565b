#pragma once

#include <QString>

#include <memory>

class QFile;

namespace halvex {

// Opens `path` for reading without waiting (a link to a regular file is followed) and keeps it
// only when the descriptor opened is a regular file: a FIFO, a device or a folder under the
// name, or a link switched to one in the meantime, gives null at once.
[[nodiscard]] std::unique_ptr<QFile> OpenRegularFile(const QString &path);

} // namespace halvex
