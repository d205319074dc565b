#include "app/EventBreaks.h"

#include <QCoreApplication>

namespace halvex {

void EventBreaks::takeNow()
{
    QCoreApplication::processEvents();
    m_clock.restart();
}

} // namespace halvex
