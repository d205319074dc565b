#pragma once

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

#include <array>

namespace halvex {

// Every test runs in the C locale whatever the machine's language: numbers with ".", dates in
// one format, also in the processes a test starts. Call before the application object exists.
// A test of a locale's own behaviour sets that locale itself (ScopedLocale).
inline void PinTestLocale()
{
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    QLocale::setDefault(QLocale::c());
}

// A named default locale for one scope.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    QLocale m_saved;
};

// The locale variables that choose the code page of data files and exports (LC_ALL, LC_CTYPE,
// LANG) for one scope; they are put back as they were.
class ScopedLocaleVariables {
public:
    explicit ScopedLocaleVariables(const char *lcAll, const char *lcCtype = "", const char *lang = "")
    {
        const std::array<const char *, 3> values{lcAll, lcCtype, lang};
        for (size_t i = 0; i < kNames.size(); ++i) {
            m_wasSet[i] = qEnvironmentVariableIsSet(kNames[i]);
            m_saved[i] = qgetenv(kNames[i]);
            qputenv(kNames[i], values[i]);
        }
    }
    ~ScopedLocaleVariables()
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (m_wasSet[i])
                qputenv(kNames[i], m_saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    ScopedLocaleVariables(const ScopedLocaleVariables &) = delete;
    ScopedLocaleVariables &operator=(const ScopedLocaleVariables &) = delete;

private:
    static constexpr std::array<const char *, 3> kNames{"LC_ALL", "LC_CTYPE", "LANG"};
    std::array<QByteArray, 3> m_saved;
    std::array<bool, 3> m_wasSet{};
};

} // namespace halvex
