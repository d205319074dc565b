#include "app/RunAside.h"
#include "WaitLimits.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

using namespace halvex;

namespace {

// Events queued before the work and while it runs (as input comes) are handled during the
// work: the work ends only once they have been, and its result comes back.
TEST(RunAside, EventsComingWhileTheWorkRunsAreHandledDuringIt)
{
    QObject receiver;
    QSemaphore handled;
    QThread *handledOn = nullptr;
    QMetaObject::invokeMethod(&receiver, [&] { handled.release(); }, Qt::QueuedConnection);
    const bool bothHandled = RunAsideFor([&] {
        QMetaObject::invokeMethod(&receiver, [&] {
            handledOn = QThread::currentThread();
            handled.release();
        }, Qt::QueuedConnection);
        return handled.tryAcquire(2, WaitMs());
    });
    EXPECT_TRUE(bothHandled);
    EXPECT_EQ(handledOn, QCoreApplication::instance()->thread());
}

} // namespace
