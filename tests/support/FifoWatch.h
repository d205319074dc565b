#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex::test {

// A FIFO at `path` for tests of opening without waiting. Runs `work`; a reader that waits on the
// FIFO after `limit` is let go by a writer that opens and closes it, and counted, so that such
// a fault fails the test instead of hanging it. Returns how many readers were let go.
inline int RunWatchingFifo(const QString &path, std::chrono::milliseconds limit, const std::function<void()> &work)
{
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::atomic<int> letGo{0};
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (doneChanged.wait_for(lock, limit, [&] { return done; }))
            return;
        while (!doneChanged.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) { // someone reads: let it see the end of the FIFO
                ++letGo;
                ::close(fd);
            }
        }
    });
    work();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    doneChanged.notify_all();
    watch.join();
    return letGo;
}

} // namespace halvex::test
