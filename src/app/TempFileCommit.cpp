#include "app/TempFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {
namespace {

QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
}

// Brings what was written to the file or folder at path to the disk.
bool SyncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool MayReplaceFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT;
    // A file without any write permission is read-only for everybody, the superuser included.
    return (st.st_mode & 0222) != 0 && ::access(name.constData(), W_OK) == 0;
}

TempFileCommit::TempFileCommit(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    if (!MayReplaceFile(m_target))
        return;
    const QFileInfo info(m_target);
    m_temp = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(info.fileName())));
    if (m_temp->open())
        m_temp->close();
    else
        m_temp.reset();
}

TempFileCommit::~TempFileCommit() = default;

bool TempFileCommit::isValid() const
{
    return m_temp != nullptr;
}

QString TempFileCommit::tempPath() const
{
    return m_temp ? m_temp->fileName() : QString();
}

bool TempFileCommit::commit()
{
    if (!m_temp || !MayReplaceFile(m_target) || !SyncPath(m_temp->fileName(), O_RDONLY))
        return false;
    const QFileInfo old(m_target);
    if (!QFile::setPermissions(m_temp->fileName(), old.exists() ? old.permissions() : newFilePermissions()))
        return false;
    if (std::rename(QFile::encodeName(m_temp->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_temp->setAutoRemove(false);
    m_temp.reset();
    // The new name itself reaches the disk with its folder.
    (void)SyncPath(old.absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace halvex
