/*
 * Stores program settings as texts under sections and keys in m_file and converts typed keys to
 * and from those texts with the NumberText forms. A load with an empty text writes the key's
 * default back. A text that does not parse gives the default and returns false. A parsed value is
 * brought into the key's range. SettingsBatch holds m_file in a batch for its lifetime.
 * ConfigFilePath picks the folder for config.ini: the environment override, then a writable
 * program folder, then the user's configuration folder.
 */
#include "app/Settings.h"

#include "app/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <optional>

namespace halvex {

Settings::Settings(const QString &iniPath)
    : m_file(iniPath)
{
}

QString Settings::ReadSetting(const QString &section, const QString &key) const
{
    return m_file.read(section, key);
}

void Settings::WriteSetting(const QString &section, const QString &key, const QString &value)
{
    // A failed write is remembered (writeFailed) for the main window to report; the next read
    // returns the old value.
    (void)m_file.write(section, key, value);
}

QString Settings::read(const PlainKey &key) const
{
    return ReadSetting(QLatin1String(key.section), QLatin1String(key.key));
}

void Settings::write(const PlainKey &key, const QString &value)
{
    WriteSetting(QLatin1String(key.section), QLatin1String(key.key), value);
}

template <typename T, typename Parse>
bool Settings::loadWith(const SettingKey<T> &key, T &var, Parse parse)
{
    const QString text = ReadSetting(QLatin1String(key.section), QLatin1String(key.key));
    if (text.isEmpty()) {
        var = key.defaultValue;
        // Writing the default puts every key that is read into the file, where it can then be
        // edited.
        write(key, key.defaultValue);
        return true;
    }
    const auto parsed = parse(text);
    if (!parsed) {
        // No value of the key's type: the built-in one, never what the variable held before
        // (0 in a new window, outside most fields).
        var = key.defaultValue;
        return false;
    }
    var = T(*parsed);
    return true;
}

namespace {

// The nearest whole number (halves to even) within the key's range; one that does not fit the
// type does not convert.
template <typename T>
std::optional<T> WholeIn(const QString &text, const ValueRange<T> &range)
{
    // The text is first checked against the type's own limits, so an int16 key holding "40000"
    // does not convert and falls back to the default; only then is range.limit applied.
    const std::optional<int64_t> v = ParseWhole(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!v)
        return std::nullopt;
    return range.limit(T(*v));
}

template <typename T>
std::optional<T> RealIn(const QString &text, const ValueRange<T> &range)
{
    const std::optional<double> v = ParseStoredReal(text);
    if (!v)
        return std::nullopt;
    // A real outside the range is clamped to its nearest end, so a range of [0, 10] and the text
    // "12.5" give 10.
    return T(std::clamp(*v, double(range.lowest), double(range.highest)));
}

} // namespace

bool Settings::load(const SettingKey<int32_t> &key, int32_t &var)
{
    return loadWith(key, var, [&key](const QString &t) { return WholeIn(t, key.range); });
}

bool Settings::load(const SettingKey<int16_t> &key, int16_t &var)
{
    return loadWith(key, var, [&key](const QString &t) { return WholeIn(t, key.range); });
}

bool Settings::load(const SettingKey<double> &key, double &var)
{
    return loadWith(key, var, [&key](const QString &t) { return RealIn(t, key.range); });
}

bool Settings::load(const SettingKey<float> &key, float &var)
{
    return loadWith(key, var, [&key](const QString &t) { return RealIn(t, key.range); });
}

bool Settings::load(const SettingKey<bool> &key, bool &var)
{
    return loadWith(key, var, [](const QString &t) { return ParseBool(t); });
}

bool Settings::load(const SettingKey<QString> &key, QString &var)
{
    // Any text that is not empty is taken as it stands.
    return loadWith(key, var, [](const QString &t) { return std::optional<QString>(t); });
}

QString Settings::toText(int32_t v) { return FormatWhole(v); }
QString Settings::toText(int16_t v) { return FormatWhole(v); }
QString Settings::toText(double v) { return FormatStoredReal(v); }
// Going through 7 significant digits stores 0.1f as "0.1" rather than the 15 digits of its double,
// 0.100000001490116.
QString Settings::toText(float v) { return FormatStoredReal(QString::number(v, 'g', 7).toDouble()); }
QString Settings::toText(bool v) { return FormatBool(v); }

SettingsBatch::SettingsBatch(Settings &settings)
    : m_settings(settings)
{
    // Every write made through these settings until the batch is destroyed falls inside this
    // batch.
    m_settings.m_file.beginBatch();
}

SettingsBatch::~SettingsBatch()
{
    // A failed write is remembered, as for a single key.
    (void)m_settings.m_file.endBatch();
}

QString ConfigFilePath(const QString &programDir)
{
    const QString fileName = QStringLiteral("config.ini");
    const QByteArray overrideDir = qgetenv("HALVEX_CONFIG_DIR");
    if (!overrideDir.isEmpty()) {
        // The override folder is created if needed; a failure to create it shows only when the
        // file is written.
        QDir().mkpath(QString::fromLocal8Bit(overrideDir));
        return QDir(QString::fromLocal8Bit(overrideDir)).filePath(fileName);
    }
    const QFileInfo dirInfo(programDir);
    // The program's folder is used only when it exists and can be written.
    if (!programDir.isEmpty() && dirInfo.isDir() && dirInfo.isWritable())
        return QDir(programDir).filePath(fileName);
    // Otherwise the file lives in a "halvex" folder under the user's general configuration
    // location.
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dir = QDir(configHome).filePath(QStringLiteral("halvex"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

} // namespace halvex
