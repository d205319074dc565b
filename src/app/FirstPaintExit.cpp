#include "app/FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <ctime>

namespace halvex {

FirstPaintExit::FirstPaintExit(QObject &watched)
    : QObject(&watched)
{
    watched.installEventFilter(this);
}

void FirstPaintExit::InstallIfAsked(QObject &window)
{
    if (qEnvironmentVariableIsSet(kEnvironmentVariable))
        new FirstPaintExit(window);
}

// The paint itself goes on; the loops end once it has been handled.
bool FirstPaintExit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        timespec used{};
        (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        std::printf("%s%lld\n", kFirstPaintLine, (long long)used.tv_sec * 1000000 + used.tv_nsec / 1000);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvex
