#include "instrument/SciLock.h"
#include "WaitLimits.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace halvex;

namespace {

// The lock client's turns as it prints them.
struct ClientTurns {
    QProcess &client;
    long last = 0;

    // The highest turn printed so far, waiting up to `ms` for it to reach `atLeast`.
    long waitFor(long atLeast, int ms)
    {
        const QDeadlineTimer deadline(ms);
        do {
            while (client.canReadLine())
                last = client.readLine().trimmed().toLong();
            if (last >= atLeast)
                break;
        } while (client.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))));
        return last;
    }
};

} // namespace

TEST(SciLock, AWaiterGetsTheLockBeforeItsHolderTakesItAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ex_sim_sci.lock");
    // The other program holds the lock 50 ms per turn and asks again the moment it lets go.
    QProcess greedy;
    greedy.start(QStringLiteral(HALVEX_LOCK_CLIENT_PATH), {path, QStringLiteral("50")});
    ClientTurns turns{greedy};
    ASSERT_EQ(turns.waitFor(1, WaitMs()), 1);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE(turn);
        SciLock lock(path);
        ASSERT_TRUE(lock.acquire(WaitMs()));
        EXPECT_EQ(lock.failure(), SciLock::Failure::None);
    }
    EXPECT_GT(ticks, 0) << "the event loop ran while waiting";
    // The other program had its turn between each of ours, and goes on.
    EXPECT_GE(turns.waitFor(6, WaitMs()), 6);
    greedy.kill();
    greedy.waitForFinished();
}

// A lock kept open between transactions takes the lock without the turnstile while nobody
// waits; a waiter that came meanwhile must still get its turn before the holder's next one,
// and a waiter that dies in the turnstile must not leave its mark behind.
TEST(SciLock, AKeptLockLetsAWaiterInBeforeTakingItAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ex_sim_sci.lock");
    // A waiter stands in the turnstile once it has made the lock file non-empty.
    const auto waiterStands = [&path] {
        const QDeadlineTimer deadline(WaitMs());
        while (QFileInfo(path).size() == 0 && !deadline.hasExpired())
            QThread::msleep(1);
        return QFileInfo(path).size() > 0;
    };
    SciLock kept(path);
    ASSERT_TRUE(kept.acquire(0));
    kept.release();
    ASSERT_TRUE(kept.acquire(0)); // the second time without the turnstile
    QProcess waiter;
    waiter.start(QStringLiteral(HALVEX_LOCK_CLIENT_PATH), {path, QStringLiteral("50")});
    ASSERT_TRUE(waiterStands());
    kept.release();
    ASSERT_TRUE(kept.acquire(WaitMs()));
    ClientTurns turns{waiter};
    EXPECT_GE(turns.waitFor(1, WaitMs()), 1) << "the waiter had its turn first";

    ASSERT_TRUE(waiterStands()); // its next turn
    waiter.kill();
    waiter.waitForFinished();
    kept.release();
    EXPECT_TRUE(kept.acquire(0));
    kept.release();
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(SciLock, AWaitStartedWhileWaitingTakesTheLockFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ex_sim_sci.lock");
    SciLock holder(path);
    ASSERT_TRUE(holder.acquire(0));

    // A timer tick during the outer wait starts a second transaction of this same program: it
    // runs to its end first (as it would have before the outer wait began), then the outer one
    // goes on, instead of each waiting for the other until the bound.
    QStringList order;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { holder.release(); });
        SciLock inner(path);
        order << (inner.acquire(WaitMs()) ? "inner" : "inner failed");
    });
    SciLock outer(path);
    order << (outer.acquire(WaitMs()) ? "outer" : "outer failed");
    EXPECT_EQ(order.join(", "), "inner, outer");

    // A holder that stays: the wait ends at its bound, as a time-out.
    SciLock late(path);
    EXPECT_FALSE(late.acquire(100));
    EXPECT_EQ(late.failure(), SciLock::Failure::TimedOut);
}

TEST(SciLock, LockFilesThatAreNotTheUsersOwnAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ex_sim_sci.lock");
    struct Case {
        const char *name;
        QString file; // the file to spoil: the lock file or its turnstile
        bool otherOwner;
        SciLock::Failure expected;
    };
    const Case cases[] = {
        {"lock file of another user", path, true, SciLock::Failure::ForeignOwner},
        {"turnstile of another user", path + ".queue", true, SciLock::Failure::ForeignOwner},
        {"symbolic link as lock file", path, false, SciLock::Failure::Unusable},
        {"no safe folder", QString(), false, SciLock::Failure::Unusable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(path + ".queue");
        const QString lockPath = c.file.isEmpty() ? QString() : path;
        if (c.otherOwner && ::geteuid() != 0)
            continue; // giving a file to another user needs root
        if (c.otherOwner) {
            QFile spoiled(c.file);
            ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
            ASSERT_EQ(::fchown(spoiled.handle(), 65534, 65534), 0);
        } else if (!c.file.isEmpty()) {
            ASSERT_TRUE(QFile(dir.filePath("target")).open(QIODevice::WriteOnly));
            ASSERT_TRUE(QFile::link(dir.filePath("target"), c.file));
        }
        EXPECT_EQ(SciLock::CheckFiles(lockPath), c.expected);
        SciLock lock(lockPath);
        EXPECT_FALSE(lock.acquire(60000));
        EXPECT_EQ(lock.failure(), c.expected); // not a time-out: refused without waiting
    }
}

// A lock whose files stay open between transactions: when its lock file is removed or replaced
// under its name, the next acquire locks the file now at the path, which another program holds.
TEST(SciLock, AReplacedLockFileIsNoticedByAnOpenLock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ex_sim_sci.lock");
    const QString spare = dir.filePath("spare");
    struct Case {
        const char *name;
        bool renameOver; // false: the file is removed and made again
    };
    for (const Case c : {Case{"removed", false}, Case{"renamed over", true}}) {
        SCOPED_TRACE(c.name);
        SciLock kept(path);
        ASSERT_TRUE(kept.acquire(0));
        kept.release();
        if (c.renameOver) {
            ASSERT_TRUE(QFile(spare).open(QIODevice::WriteOnly));
            ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(), QFile::encodeName(path).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        SciLock other(path);
        ASSERT_TRUE(other.acquire(0));
        EXPECT_FALSE(kept.acquire(50));
        EXPECT_EQ(kept.failure(), SciLock::Failure::TimedOut);
        other.release();
        EXPECT_TRUE(kept.acquire(0));
    }
}
