#pragma once

#include "app/IniFile.h"
#include "app/ValueRange.h"

#include <QString>

#include <cstdint>

namespace halvex {

// A settings key with its section, built-in default and range, declared once by the key's owner.
template <typename T>
struct SettingKey {
    const char *section;
    const char *key;
    T defaultValue;
    ValueRange<T> range = {};
};

// A key without a built-in default (remembered paths, the port number, the new-file choice).
struct PlainKey {
    const char *section;
    const char *key;
};

// The settings file "config.ini". Reads follow the loader convention: a missing or empty key
// gives the built-in default, which is written back at once; a text that does not convert
// (to a finite number for numeric keys) gives the built-in default too, and the text stays in
// the file; a number beyond the key's range gives the nearer limit.
class Settings {
public:
    explicit Settings(const QString &iniPath);

    [[nodiscard]] const QString &path() const { return m_file.path(); }

    // Raw access to one key (text form).
    [[nodiscard]] QString ReadSetting(const QString &section, const QString &key) const;
    void WriteSetting(const QString &section, const QString &key, const QString &value);

    // Loader convention. False when the stored text did not convert: the variable then holds
    // the key's default, as for a missing key, but nothing is written back.
    bool load(const SettingKey<int32_t> &key, int32_t &var);
    bool load(const SettingKey<int16_t> &key, int16_t &var);
    bool load(const SettingKey<double> &key, double &var);
    bool load(const SettingKey<float> &key, float &var);
    bool load(const SettingKey<bool> &key, bool &var);
    bool load(const SettingKey<QString> &key, QString &var);

    [[nodiscard]] QString read(const PlainKey &key) const;
    void write(const PlainKey &key, const QString &value);

    template <typename T>
    void write(const SettingKey<T> &key, const T &value) { WriteSetting(QLatin1String(key.section), QLatin1String(key.key), toText(value)); }

    static QString toText(int32_t v);
    static QString toText(int16_t v);
    static QString toText(double v);
    static QString toText(float v);
    static QString toText(bool v);
    static QString toText(const QString &v) { return v; }

    // False when the file exists but cannot be read, is too large or is no regular file: every
    // key then reads as its default, and the file is never replaced.
    [[nodiscard]] bool fileReadable() const { return m_file.readable(); }

    // How often this object has replaced the file (a batch counts once).
    [[nodiscard]] int fileWrites() const { return m_file.fileWrites(); }
    // True while a change could not be written to a readable file (a full disk, a read-only
    // file or folder, or a file that would grow past its size limit); such a change is lost
    // unless written later. Which ones, and the system's error number of the last failure (0
    // for the size limit).
    [[nodiscard]] bool writeFailed() const { return m_file.writeFailed(); }
    [[nodiscard]] const QStringList &lostSettings() const { return m_file.lostSettings(); }
    [[nodiscard]] int writeError() const { return m_file.writeError(); }

private:
    friend class SettingsBatch;

    template <typename T, typename Parse>
    bool loadWith(const SettingKey<T> &key, T &var, Parse parse);

    IniFile m_file;
};

// Holds the writes made through a Settings object while it lives (a dialog's OK, the
// defaults written back at start-up) and writes the file once when it ends. Batches nest.
class SettingsBatch {
public:
    explicit SettingsBatch(Settings &settings);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

private:
    Settings &m_settings;
};

// Where "config.ini" lives: $HALVEX_CONFIG_DIR when set; else beside the program when that
// folder is writable; else $XDG_CONFIG_HOME/halvex (created when missing).
[[nodiscard]] QString ConfigFilePath(const QString &programDir);

} // namespace halvex
