#include "app/CNumberLocale.h"

#include <clocale>

namespace halvex {

void UseCNumbersInCLibrary()
{
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersOnThisThread::CNumbersOnThisThread()
{
    // A copy of the locale the thread uses (the process's, where it has none of its own) with
    // the "C" numbers.
    const locale_t copy = ::duplocale(::uselocale(nullptr));
    if (!copy)
        return;
    m_locale = ::newlocale(LC_NUMERIC_MASK, "C", copy);
    if (!m_locale) {
        ::freelocale(copy);
        return;
    }
    m_previous = ::uselocale(m_locale);
}

CNumbersOnThisThread::~CNumbersOnThisThread()
{
    if (!m_locale)
        return;
    ::uselocale(m_previous);
    ::freelocale(m_locale);
}

} // namespace halvex
