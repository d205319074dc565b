/*
 * Keeps the path and the handle that OpenRegularFile returns for it.
 */
#include "datafiles/OpenedFile.h"

#include "app/RegularFile.h"

#include <QFile>

namespace halvex {

OpenedFile::OpenedFile(const QString &path)
    : m_path(path)
    , m_file(OpenRegularFile(path))
{
}

} // namespace halvex
