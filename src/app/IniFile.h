#pragma once

#include <QString>

namespace halvex {

// A private-profile (INI) file read and written key by key. Section and key names match
// without regard to case; lines this class does not understand are kept as they are.
// Every read goes to the file again, so what one writer stores is what the next read sees.
class IniFile {
public:
    static constexpr int kMaxValueBytes = 255;

    explicit IniFile(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }

    // The value, or "" when the file, section or key is missing. Blanks around the value are
    // dropped, one enclosing pair of quotes (single or double) is removed, and at most
    // 255 bytes (UTF-8, cut at a character boundary) are returned.
    [[nodiscard]] QString read(const QString &section, const QString &key) const;

    // Replaces the key's value where it stands, or adds the key at the end of its section, or
    // the section at the end of the file. The file is replaced only after a complete write.
    bool write(const QString &section, const QString &key, const QString &value);

private:
    QString m_path;
};

} // namespace halvex
