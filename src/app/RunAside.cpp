#include "app/RunAside.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace halvex {

void RunAside(const std::function<void()> &work)
{
    const std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    // Queued to this thread: the loop quits even when the work ends before the loop has begun.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The loop quits as the work's thread finishes, or at the program's end (which quits every
    // event loop at once): either way the thread is waited for, as the work holds what the
    // caller goes on with.
    thread->wait();
}

} // namespace halvex
