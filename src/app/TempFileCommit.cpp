#include "app/TempFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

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

} // namespace

TempFileCommit::TempFileCommit(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    m_temp = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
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
    if (!m_temp)
        return false;
    const QFileInfo old(m_target);
    if (!QFile::setPermissions(m_temp->fileName(), old.exists() ? old.permissions() : newFilePermissions()))
        return false;
    if (std::rename(QFile::encodeName(m_temp->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_temp->setAutoRemove(false);
    m_temp.reset();
    return true;
}

} // namespace halvex
