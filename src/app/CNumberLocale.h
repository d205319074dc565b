#pragma once

#include <locale.h>

namespace halvex {

// The C library's numbers take the "C" locale's point: printf, strtod and their kin, in the
// program and in every library it loads, write and read numbers in the form of files and
// protocols whatever the user's locale. The user's other categories stay. The windows, the text
// exports and the reports take the user's number form from Qt, which reads it from the
// environment, not from the C library, so nothing shown changes. Called right after the
// application object has set the C library's locale from the environment.
void UseCNumbersInCLibrary();

// The same for the calling thread only, for one scope, whatever the process's locale is then:
// the rest of the thread's locale stays as it was.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread();
    ~CNumbersOnThisThread();
    CNumbersOnThisThread(const CNumbersOnThisThread &) = delete;
    CNumbersOnThisThread &operator=(const CNumbersOnThisThread &) = delete;

    // False when the locale could not be made (no memory left): the thread keeps its own.
    [[nodiscard]] bool isValid() const { return m_locale != nullptr; }

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};

} // namespace halvex
