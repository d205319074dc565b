#pragma once

#include <QLocale>
#include <QtGlobal>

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

} // namespace halvex
