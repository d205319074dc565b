#include "datafiles/OpenedFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {

namespace {

// Opens without waiting and keeps the descriptor only when it is a regular file; -1 otherwise.
int OpenRegularFile(const QString &path)
{
    // A name that is plainly no regular file is not opened at all: opening a device can act on it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

OpenedFile::OpenedFile(const QString &path)
    : m_path(path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return;
    auto file = std::make_shared<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    m_file = std::move(file);
}

} // namespace halvex
