/*
 * Ends the application's event loops at the first paint of one watched object, after printing the
 * processor time used so far in microseconds.
 */
#include "app/FirstPaintExit.h"

#include "app/ProcessorTime.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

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
        // Only the first paint prints and exits; later ones pass through untouched.
        m_painted = true;
        std::printf("%s%lld\n", kFirstPaintLine, (long long)(ProcessorTimeNs() / 1000));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvex
