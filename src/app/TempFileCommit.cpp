#include "app/TempFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {
namespace {

constexpr int kNameAttempts = 100;

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a save goes to: the end of a chain of symbolic links, so that the link stays.
QString resolvedTarget(const QString &target)
{
    QFileInfo info(target);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(target).absoluteFilePath() : info.absoluteFilePath();
}

QByteArray procPath(int fd)
{
    return QByteArray("/proc/self/fd/") + QByteArray::number(fd);
}

// The start of every hidden name beside the target: a dot and the target's name, cut (at a
// character boundary) so that the whole hidden name still fits in a folder entry.
QByteArray hiddenPrefix(const QFileInfo &target)
{
    constexpr int kSuffixBytes = 11; // ".XXXXXX.tmp"
    QByteArray prefix = "." + QFile::encodeName(target.fileName());
    int end = std::min<int>(int(prefix.size()), NAME_MAX - kSuffixBytes);
    while (end < prefix.size() && end > 1 && (uchar(prefix.at(end)) & 0xC0) == 0x80)
        --end;
    prefix.truncate(end);
    return prefix;
}

constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kRandomChars = 6;

// A hidden name beside the target that no output is ever taken for.
QString hiddenTempName(const QFileInfo &target)
{
    QByteArray name = hiddenPrefix(target) + '.';
    for (int i = 0; i < kRandomChars; ++i)
        name += kNameChars[QRandomGenerator::global()->bounded(int(sizeof kNameChars - 1))];
    name += ".tmp";
    return target.absoluteDir().filePath(QFile::decodeName(name));
}

bool isHiddenTempOf(const QByteArray &entry, const QByteArray &prefix)
{
    if (entry.size() != prefix.size() + 1 + kRandomChars + 4 || !entry.startsWith(prefix) || !entry.endsWith(".tmp")
        || entry.at(prefix.size()) != '.')
        return false;
    const QByteArray random = entry.mid(prefix.size() + 1, kRandomChars);
    return std::all_of(random.begin(), random.end(), [](char c) { return std::strchr(kNameChars, c) && c != 0; });
}

// True while `entry` (in `folderFd`, or relative to the working folder) names the open file.
bool namesFile(int fd, int folderFd, const char *entry)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(folderFd, entry, &named, AT_SYMLINK_NOFOLLOW) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A file system without locks keeps every hidden file instead (see removeIfAbandoned).
void lockFile(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Removes one hidden file that a killed save of this user left behind. A save in progress holds
// a lock on its temporary file from before the file has its name until it ends, so a locked
// one is left alone; the entry is removed only while it still names the file locked here.
void removeIfAbandoned(int folderFd, const char *entry)
{
    int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) // a file given the mode of a target it may not read
        fd = ::openat(folderFd, entry, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesFile(fd, folderFd, entry))
        ::unlinkat(folderFd, entry, 0);
    ::close(fd);
}

// Hidden temporary files of this target left behind by a save that was killed.
void removeLeftovers(const QFileInfo &target)
{
    const QByteArray prefix = hiddenPrefix(target);
    DIR *folder = ::opendir(QFile::encodeName(target.absolutePath()).constData());
    if (!folder)
        return;
    std::vector<QByteArray> found;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (isHiddenTempOf(name, prefix))
            found.push_back(name);
    }
    for (const QByteArray &name : found)
        removeIfAbandoned(::dirfd(folder), name.constData());
    ::closedir(folder);
}

// Brings the folder's entries (a new name) to the disk. A file system that cannot sync a folder
// says so with EINVAL; that is no failure of the save.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool MayReplaceFile(const QString &path, int *systemError)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    int error = 0;
    if (::stat(name.constData(), &st) != 0)
        error = errno == ENOENT ? 0 : errno;
    else if ((st.st_mode & 0222) == 0) // read-only for everybody, the superuser included
        error = EACCES;
    else if (::access(name.constData(), W_OK) != 0)
        error = errno;
    if (systemError)
        *systemError = error;
    return error == 0;
}

TempFileCommit::TempFileCommit(const QString &target)
    : m_target(resolvedTarget(target))
{
    if (!MayReplaceFile(m_target, &m_error))
        return;
    const QFileInfo info(m_target);
    removeLeftovers(info);
    // Unnamed where the file system allows it, and reachable by path through /proc. The lock is
    // held until the file is discarded: it tells a live temporary file from one a killed save
    // left, and is taken before the file has a name in the folder.
    m_fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        lockFile(m_fd);
    if (m_fd >= 0 && ::access(procPath(m_fd).constData(), W_OK) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    for (int attempt = 0; m_fd < 0 && attempt < kNameAttempts; ++attempt) {
        const QString name = hiddenTempName(info);
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd < 0)
            continue;
        // Another save's cleaning may have taken the new name before it was locked: then the
        // file is nameless and another name is tried.
        lockFile(fd);
        if (namesFile(fd, AT_FDCWD, encoded.constData())) {
            m_fd = fd;
            m_namedTemp = name;
        } else {
            ::close(fd);
            errno = EEXIST;
        }
    }
    if (m_fd < 0)
        m_error = errno;
}

// The temporary file as a device; reading is not offered. Writers that hand over many small
// pieces (a PDF writer) are gathered into blocks before they reach the file.
class TempFileCommit::Device final : public QIODevice {
public:
    explicit Device(TempFileCommit &file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 size() const override { return m_file.size(); }
    qint64 pendingEnd() const { return m_start + qint64(m_pending.size()); }
    // Hands the gathered bytes to the file; false once any write failed.
    [[nodiscard]] bool writePending()
    {
        const bool ok = m_file.writeAt(m_start, m_pending.constData(), m_pending.size());
        m_start += m_pending.size();
        m_pending.clear();
        return ok;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        constexpr qint64 kBlock = 64 * 1024;
        if ((pos() != m_start + m_pending.size() || m_pending.size() + len > kBlock) && !writePending())
            return -1;
        m_start = pos() - m_pending.size();
        m_pending.append(data, len);
        return m_file.m_failed ? -1 : len;
    }

private:
    TempFileCommit &m_file;
    QByteArray m_pending;
    qint64 m_start = 0; // where the gathered bytes go
};

TempFileCommit::~TempFileCommit()
{
    discard();
}

QIODevice &TempFileCommit::device()
{
    if (!m_device)
        m_device = std::make_unique<Device>(*this);
    return *m_device;
}

void TempFileCommit::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_namedTemp.isEmpty())
        ::unlink(QFile::encodeName(m_namedTemp).constData());
    m_fd = -1;
    m_namedTemp.clear();
}

bool TempFileCommit::isValid() const
{
    return m_fd >= 0;
}

QString TempFileCommit::tempPath() const
{
    if (m_fd < 0)
        return QString();
    return m_namedTemp.isEmpty() ? QString::fromLatin1(procPath(m_fd)) : m_namedTemp;
}

bool TempFileCommit::write(const QByteArray &bytes)
{
    return writeAt(m_end, bytes.constData(), bytes.size());
}

bool TempFileCommit::writeAt(qint64 offset, const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed || offset < 0 || size < 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) { // a full disk, a file-size limit, an I/O error
            m_failed = true;
            m_error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        offset += n;
        size -= n;
    }
    m_end = std::max(m_end, offset);
    return true;
}

qint64 TempFileCommit::size() const
{
    struct stat st {};
    const qint64 written = m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
    return m_device ? std::max(written, m_device->pendingEnd()) : written;
}

bool TempFileCommit::commit()
{
    const bool written = !m_device || m_device->writePending();
    bool ok = written && m_fd >= 0 && !m_failed;
    errno = 0;
    if (ok && !(::fsync(m_fd) == 0 && MayReplaceFile(m_target) && putInPlace())) {
        ok = false;
        m_error = errno ? errno : EACCES; // a read-only target sets none
    }
    discard();
    return ok;
}

// After the rename only the folder's sync can fail; the new file is then in place but not
// known to be on the disk, which is reported as a failed save.
bool TempFileCommit::putInPlace()
{
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (::fchmod(m_fd, exists ? (old.st_mode & 0777) : newFileMode()) != 0)
        return false;
    const QString folder = QFileInfo(m_target).absolutePath();
    if (m_namedTemp.isEmpty()) {
        const QByteArray unnamed = procPath(m_fd);
        if (!exists && ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return syncFolder(folder);
        // A file to replace: a hidden name first, then the rename over it.
        for (int attempt = 0; m_namedTemp.isEmpty() && attempt < kNameAttempts; ++attempt) {
            const QString name = hiddenTempName(QFileInfo(m_target));
            if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0)
                m_namedTemp = name;
            else if (errno != EEXIST)
                return false;
        }
        if (m_namedTemp.isEmpty())
            return false;
    }
    if (std::rename(QFile::encodeName(m_namedTemp).constData(), target.constData()) != 0)
        return false;
    m_namedTemp.clear();
    return syncFolder(folder);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, int *systemError)
{
    TempFileCommit file(path);
    const bool ok = file.isValid() && file.write(bytes) && file.commit();
    if (systemError)
        *systemError = ok ? 0 : file.error();
    return ok;
}

} // namespace halvex
