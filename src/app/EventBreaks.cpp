#include "app/EventBreaks.h"

#include "app/InputRelay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace halvex {
namespace {

// How long a break waits at most for input still on its way: each step of the relay is one trip
// to the window system and back, well under a millisecond at rest.
constexpr int kRelayWaitMs = 25;

} // namespace

void EventBreaks::takeNow()
{
    QCoreApplication::processEvents();
    // Keys read together go on one at a time, one a turn of the event loop: the break lasts until
    // those that came have all arrived, so that typing during the work keeps its pace.
    if (InputRelay *relay = InputRelay::current(); relay && relay->relaying()) {
        QEventLoop loop;
        QObject::connect(relay, &InputRelay::settled, &loop, &QEventLoop::quit);
        QTimer::singleShot(kRelayWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_clock.restart();
}

} // namespace halvex
