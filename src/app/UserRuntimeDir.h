#pragma once

#include <QString>

namespace halvex {

// A folder of the user's own for sockets and lock files: owned by the user and writable by
// nobody else, so that no other user can take a name there first. `$XDG_RUNTIME_DIR` when it
// is such a folder, else "halvex-runtime" in the user's cache folder, created with mode 0700
// and checked. Empty when neither can be had.
[[nodiscard]] QString UserRuntimeDir();

// The same choice from given places: `runtimeDir` stands for $XDG_RUNTIME_DIR, the fallback
// folder is made in `fallbackParent`.
[[nodiscard]] QString UserRuntimeDir(const QString &runtimeDir, const QString &fallbackParent);

// True when `path` is a folder of this user that nobody else may enter, read or write (no
// group or other permissions at all): what lies in it is out of other users' reach.
[[nodiscard]] bool FolderClosedToOthers(const QString &path);

} // namespace halvex
