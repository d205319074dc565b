/*
 * Splits a path at its last "/" into the folder, with the slash, and the name; "\" is not treated
 * as a separator.
 */
#include "app/PathUtils.h"

namespace halvex {

QString GetFileName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "a/b.txt" gives "b.txt"; "a/" gives "".
    return slash < 0 ? QString() : path.mid(slash + 1);
}

QString GetFilePath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace halvex
