#pragma once

#include "app/IniFileDocument.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace halvex {

// A private-profile (INI) file read and written key by key. Section and key names match
// without regard to case; lines this class does not change keep their bytes. The file is
// parsed once and parsed again only when it changed on disk, so what another writer stores
// is what the next read sees. Writes inside a batch reach the file once, when it ends. A file
// larger than kMaxFileBytes, and a name that is no regular file (a folder, a FIFO, a device),
// count as a file that cannot be read; opening never waits.
class IniFile {
public:
    static constexpr int kMaxValueBytes = 255;
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit IniFile(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }

    // The value, or "" when the file, section or key is missing or the file cannot be read.
    // Blanks around the value are dropped, one enclosing pair of quotes (single or double) is
    // removed, and at most 255 bytes (UTF-8, cut at a character boundary) are returned.
    [[nodiscard]] QString read(const QString &section, const QString &key) const;

    // Replaces the key's value where it stands, or adds the key at the end of its section, or
    // the section at the end of the file. The file is replaced only after a complete write, and
    // only when a line changed; a file that exists but cannot be read is never replaced, and
    // none larger than kMaxFileBytes is written.
    // Inside a batch the write is held; the result then says only that it was taken.
    bool write(const QString &section, const QString &key, const QString &value);

    // Batches nest; the outermost end writes the held changes in one replacement of the file.
    void beginBatch() { ++m_batchDepth; }
    bool endBatch();

    // False when the file exists but cannot be read (or is too large, or no regular file): reads
    // give "" and it is never replaced.
    [[nodiscard]] bool readable() const;

    // How often this object has replaced the file.
    [[nodiscard]] int fileWrites() const { return m_fileWrites; }
    // True while a change to a readable file could not be written (a full disk, a read-only
    // file or folder, or a file that would grow past kMaxFileBytes) and has not been written
    // since: that change is lost.
    [[nodiscard]] bool writeFailed() const { return !m_lost.isEmpty(); }
    // The settings lost so, as "[Section] Key", in the order they were first lost.
    [[nodiscard]] const QStringList &lostSettings() const { return m_lost; }
    // Why the last failed write failed: the system's error number, or 0 for a file that would
    // have grown past kMaxFileBytes.
    [[nodiscard]] int writeError() const { return m_writeError; }

private:
    // What tells one state of the file from the next: a replaced file has a new inode.
    struct Stamp {
        bool exists = false;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp &o) const
        {
            return exists == o.exists && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs
                && changedNs == o.changedNs;
        }
    };
    struct Edit {
        QString section;
        QString key;
        QString storedValue;
    };

    [[nodiscard]] Stamp stamp() const;
    void refresh() const;
    bool flush();
    void noteLost(bool written);

    QString m_path;
    mutable IniFileDocument m_document;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    mutable bool m_readable = true;
    mutable bool m_dirty = false;  // the document holds changes the file does not
    std::vector<Edit> m_pending;   // changes not yet in the file, replayed after a reload
    int m_batchDepth = 0;
    int m_fileWrites = 0;
    QStringList m_lost;
    int m_writeError = 0;
};

} // namespace halvex
