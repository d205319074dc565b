#include "app/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {

std::unique_ptr<QFile> OpenRegularFile(const QString &path)
{
    // A name that is plainly no regular file is not opened at all: opening a device can act on it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace halvex
