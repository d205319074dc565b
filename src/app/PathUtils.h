#pragma once

#include <QString>

namespace halvex {

// The text after the last "/" of a path; "" when the path holds no "/".
[[nodiscard]] QString GetFileName(const QString &path);
// The text up to and including the last "/"; "" when the path holds no "/".
[[nodiscard]] QString GetFilePath(const QString &path);

} // namespace halvex
