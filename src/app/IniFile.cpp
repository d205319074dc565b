#include "app/IniFile.h"

#include "app/RegularFile.h"
#include "app/TempFileCommit.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace halvex {
namespace {

QString cutToBytes(const QString &value, int maxBytes)
{
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() <= maxBytes)
        return value;
    int end = maxBytes;
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80) // do not split a character
        --end;
    return QString::fromUtf8(utf8.left(end));
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

IniFile::Stamp IniFile::stamp() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true, quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

// Parses the file again when it is not loaded yet or changed on disk, then replays the
// changes that are not written yet.
void IniFile::refresh() const
{
    const Stamp now = stamp();
    if (m_loaded && now == m_stamp)
        return;
    m_document = IniFileDocument();
    m_readable = true;
    if (now.exists) {
        // Anything but a regular file (a folder, a FIFO, a device) is refused without waiting.
        const std::unique_ptr<QFile> file = OpenRegularFile(m_path);
        QByteArray bytes;
        m_readable = file != nullptr;
        if (m_readable) {
            bytes = file->read(kMaxFileBytes + 1);
            m_readable = file->error() == QFileDevice::NoError && bytes.size() <= kMaxFileBytes;
        }
        if (m_readable)
            m_document = IniFileDocument(bytes);
    }
    m_stamp = now;
    m_loaded = true;
    m_dirty = false;
    for (const Edit &e : m_pending)
        m_dirty = m_document.setValue(e.section, e.key, e.storedValue) || m_dirty;
}

bool IniFile::readable() const
{
    refresh();
    return m_readable;
}

QString IniFile::read(const QString &section, const QString &key) const
{
    refresh();
    const QString stored = m_document.value(section, key);
    if (stored.isNull())
        return QLatin1String("");
    return cutToBytes(IniValueText(stored), kMaxValueBytes);
}

bool IniFile::write(const QString &section, const QString &key, const QString &value)
{
    refresh();
    Edit edit{section, key, EncodeIniValue(value)};
    m_dirty = m_document.setValue(edit.section, edit.key, edit.storedValue) || m_dirty;
    m_pending.push_back(std::move(edit));
    return m_batchDepth > 0 || flush();
}

bool IniFile::endBatch()
{
    if (m_batchDepth > 0)
        --m_batchDepth;
    return m_batchDepth > 0 || flush();
}

// A written change is no longer lost; one that failed is, until written.
void IniFile::noteLost(bool written)
{
    for (const Edit &e : m_pending) {
        const QString name = QLatin1Char('[') + e.section + QLatin1String("] ") + e.key;
        const auto known = std::find_if(m_lost.begin(), m_lost.end(),
                                        [&](const QString &lost) { return lost.compare(name, Qt::CaseInsensitive) == 0; });
        if (written && known != m_lost.end())
            m_lost.erase(known);
        else if (!written && known == m_lost.end())
            m_lost.append(name);
    }
}

bool IniFile::flush()
{
    refresh();
    bool ok = true;
    if (m_dirty && m_readable) {
        // Never a file that the next read would refuse.
        const QByteArray bytes = m_document.bytes();
        int error = 0;
        ok = bytes.size() <= kMaxFileBytes && WriteWholeFile(m_path, bytes, &error);
        if (ok)
            ++m_fileWrites;
        else
            m_writeError = error; // 0: the size limit
        noteLost(ok);
    } else if (m_dirty) {
        ok = false;
    }
    m_pending.clear();
    m_dirty = false;
    // A failed write leaves the file as it was: the next read parses it again.
    m_loaded = ok && m_readable;
    if (m_loaded)
        m_stamp = stamp();
    return ok;
}

} // namespace halvex
