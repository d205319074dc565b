#include "app/UserRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {
namespace {

enum class Loose { Refuse, Tighten };

// True when `path` is a folder owned by this user that no one else can write to. A folder of
// our own making may have been opened up since; `Tighten` closes it again to 0700.
bool isPrivateFolder(const QString &path, int openFlags, Loose loose)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        ok = loose == Loose::Tighten && ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString UserRuntimeDir(const QString &runtimeDir, const QString &fallbackParent)
{
    // The runtime folder's own rules: an absolute path, the user's, closed to others.
    if (QDir::isAbsolutePath(runtimeDir) && isPrivateFolder(runtimeDir, 0, Loose::Refuse))
        return QDir::cleanPath(runtimeDir);
    if (!QDir::isAbsolutePath(fallbackParent) || !QDir().mkpath(fallbackParent))
        return {};
    const QString folder = QDir::cleanPath(fallbackParent + QStringLiteral("/halvex-runtime"));
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    // A symbolic link or a folder of someone else is refused, never followed or used.
    if (!isPrivateFolder(folder, O_NOFOLLOW, Loose::Tighten))
        return {};
    return folder;
}

bool FolderClosedToOthers(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString UserRuntimeDir()
{
    return UserRuntimeDir(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

} // namespace halvex
