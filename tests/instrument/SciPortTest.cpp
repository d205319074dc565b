#include "instrument/SciPort.h"
#include "WaitLimits.h"

#include "ScriptedSerialIo.h"
#include "SimulatorProcess.h"
#include "TerminalLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace halvex;
using halvex::test::ScriptedSerialIo;
using halvex::test::SerialLockPath;
using halvex::test::SimulatorProcess;

namespace {

QString printable(const QString &text)
{
    return QString(text).replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

} // namespace

// Every case runs against its own simulator through the real QSerialPort path.
TEST(SciTransactTest, RepliesFromTheSimulator)
{
    struct Case {
        const char *name;
        QStringList simOptions;
        const char *command;
        int timeoutSeconds;
        bool ok;
        const char *reply;
    };
    const Case cases[] = {
        {"normal", {}, "getwl", 3, true, "getwl\r\n546.0\r\n>"},
        {"no answer field", {}, "sa 3", 3, true, "sa 3\r\n>"},
        {"answer split over many writes", {"--fault", "getdark:split=1"}, "getdark", 3, true,
         "getdark\r\n120\r\n140\r\n160\r\n180\r\n200\r\n220\r\n240\r\n260\r\n>"},
        {"late prompt", {"--fault", "getwl:late-prompt=3000"}, "getwl", 1, false, "getwl\r\n546.0\r\n"},
        {"no answer", {"--fault", "check:silent"}, "check", 1, false, ""},
        {"wrong-case echo", {"--fault", "getwl:wrong-echo"}, "getwl", 3, false, "GETWL\r\n546.0\r\n>"},
        // the instrument did not carry the command out; "check" is sent to draw that answer
        {"refused", {"--fault", "sa:reply=Invalid Command."}, "sa 3", 3, false, "sa 3\r\nInvalid Command.\r\n>"},
        {"probe", {}, "check", 1, true, "check\r\nInvalid Command.\r\n>"},
        {"no CR before the prompt", {"--fault", "getwl:no-cr"}, "getwl", 3, true, "getwl\r\n546.0>"},
        {"LF kept in the reply", {"--fault", "getwl:raw=getwl\\r\\n\\n546.0\\n\\r>"}, "getwl", 3, true, "getwl\r\n\n546.0\n\r>"},
        {"time-out 0", {}, "getwl", 0, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim;
        ASSERT_TRUE(sim.start(QStringList{"--no-noise"} + c.simOptions));
        SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
        ASSERT_TRUE(port.SciOpenPort(1));
        if (!c.ok)
            port.setLongestReplyWaitMs(200); // what has not come by then does not come
        QString reply = QStringLiteral("untouched");
        EXPECT_EQ(port.SciTransact(QLatin1String(c.command), reply, c.timeoutSeconds), c.ok);
        EXPECT_EQ(printable(reply), printable(QLatin1String(c.reply)));
        if (c.timeoutSeconds > 0) {
            EXPECT_EQ(sim.commands(), QStringList{QLatin1String(c.command)});
        }
        EXPECT_TRUE(port.SciClosePort());
    }
}

// Replies that come after their exchange gave up are dropped when they arrive: they never
// answer a later command, on the same opening of the port or, once it is opened again, on the
// next one, whose first exchange waits for them.
TEST(SciTransactTest, RepliesThatCameTooLateNeverAnswerALaterCommand)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--no-noise", "--fault", "ge:delay=500"}));
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    ASSERT_TRUE(port.SciOpenPort(1));
    port.setLongestReplyWaitMs(100);
    QString reply;
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 1));
    port.setLongestReplyWaitMs(5000);
    EXPECT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
    EXPECT_EQ(printable(reply), printable(QStringLiteral("getwl\r\n546.0\r\n>")));

    port.setLongestReplyWaitMs(100);
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 1));
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 1));
    ASSERT_TRUE(port.SciClosePort());
    ASSERT_TRUE(port.SciOpenPort(1));
    EXPECT_TRUE(port.SciTransact(QStringLiteral("check"), reply, 1));
    EXPECT_EQ(printable(reply), printable(QStringLiteral("check\r\nInvalid Command.\r\n>")));
    EXPECT_EQ(sim.commands(), QStringList({"ge 10", "getwl", "ge 10", "ge 10", "check"}));
}

TEST(SciTransactTest, ClosedPortFailsAtOnceAndLeavesReply)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    QString reply = QStringLiteral("untouched");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(port.SciTransact(QStringLiteral("getwl"), reply, 60));
    ASSERT_TRUE(port.SciOpenPort(1));
    EXPECT_TRUE(port.SciClosePort());
    EXPECT_FALSE(port.SciClosePort()); // not open any more
    EXPECT_FALSE(port.SciTransact(QStringLiteral("getwl"), reply, 60));
    EXPECT_LT(clock.elapsed(), 30000); // far from the 60 s time-out
    EXPECT_EQ(reply, QStringLiteral("untouched"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST(SciTransactTest, PortNumbersMapToTheDeviceList)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    SciPort port(nullptr, {"/nonexistent/tty0", sim.devicePath()}, sim.lockPath());
    EXPECT_FALSE(port.SciOpenPort(0));
    EXPECT_FALSE(port.SciOpenPort(1)); // missing device
    EXPECT_FALSE(port.SciOpenPort(3)); // no such entry
    EXPECT_TRUE(port.SciOpenPort(2));
    EXPECT_FALSE(port.SciOpenPort(2)); // already open
    EXPECT_TRUE(port.isOpen());
}

// A freed terminal number goes to the next terminal made at once, while the port that had the
// old terminal open may still hold the lock named after the number for an instant (its lock goes
// after its device): a test of this run or of another one, side by side. A simulator's port opens
// all the same, under a name of the test's own.
TEST(SimulatorTerminal, OpensWhileAnotherPortHoldsItsNumbersLock)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    const QString terminal = QFileInfo(sim.devicePath()).canonicalFilePath();
    ASSERT_TRUE(terminal.startsWith(QLatin1String("/dev/"))) << terminal.toStdString();
    const QString numbersLockPath = SerialLockPath(terminal);
    ASSERT_FALSE(numbersLockPath.isEmpty());
    QLockFile numbersLock(numbersLockPath); // let go before the simulator gives up the number
    ASSERT_TRUE(numbersLock.tryLock(0));
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    EXPECT_TRUE(port.SciOpenPort(1));
}

TEST(SciTransactTest, DeviceListFromEnvironment)
{
    const QByteArray saved = qgetenv("HALVEX_SERIAL_PORTS");
    qputenv("HALVEX_SERIAL_PORTS", "/dev/a:/dev/b");
    EXPECT_EQ(SerialDeviceList(), (QStringList{"/dev/a", "/dev/b"}));
    qunsetenv("HALVEX_SERIAL_PORTS");
    const QStringList defaults = SerialDeviceList();
    ASSERT_EQ(defaults.size(), 16);
    EXPECT_EQ(defaults.at(0), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(defaults.at(4), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(defaults.at(15), QStringLiteral("/dev/ttyS7"));
    if (!saved.isNull())
        qputenv("HALVEX_SERIAL_PORTS", saved);
}

// The scripted fake pins what a real port cannot show reliably: chunk boundaries and read errors.
TEST(SciSendReceiveTest, PromptAtTheEndOfAnyReadEndsTheWait)
{
    auto io = std::make_unique<ScriptedSerialIo>();
    ScriptedSerialIo *fake = io.get();
    fake->openable = {"p1"};
    fake->respond = [](const QString &, const QByteArray &) { return QByteArrayList{"getwl\r\n5", "46>", ".0\r\n>"}; };
    QTemporaryDir dir;
    SciPort port(std::move(io), {"p1"}, dir.filePath(QStringLiteral("lock")));
    ASSERT_TRUE(port.SciOpenPort(1));
    QString reply;
    EXPECT_TRUE(port.SciSendReceive(QStringLiteral("getwl"), reply, 1000));
    EXPECT_EQ(reply, QStringLiteral("getwl\r\n546>"));
    EXPECT_EQ(fake->events.last(), QStringLiteral("write p1 getwl\r"));

    fake->failReads = true;
    reply = QStringLiteral("untouched");
    EXPECT_FALSE(port.SciSendReceive(QStringLiteral("getwl"), reply, 1000));
    EXPECT_EQ(reply, QStringLiteral("untouched"));
}

TEST(SciTransactTest, LockSerialisesAndUiHookRunsOutsideIt)
{
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("ex_sim_sci.lock"));
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    SciPort port(nullptr, {sim.devicePath()}, lockPath);
    ASSERT_TRUE(port.SciOpenPort(1));
    port.setLockWaitMs(200);

    int hookCalls = 0;
    int hookSawLockFree = 0;
    port.setUiHook([&](SciPort::UiPhase phase) {
        if (phase == SciPort::UiPhase::Waiting)
            return;
        ++hookCalls;
        SciLock probe(lockPath);
        hookSawLockFree += probe.acquire(0) ? 1 : 0;
    });
    QString reply;
    EXPECT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(hookSawLockFree, 2);

    // Another holder (another process in real use): the transaction gives up after the bound
    // without sending anything, and still runs the hook on both sides.
    SciLock other(lockPath);
    ASSERT_TRUE(other.acquire(0));
    sim.clearLog();
    hookCalls = 0;
    EXPECT_FALSE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
    EXPECT_EQ(hookCalls, 2);
    EXPECT_TRUE(sim.commands().isEmpty());
    other.release();
    EXPECT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
}

// A pause lets the events run, and belongs to its caller's action: the port is not free for
// other work until it has ended, and its end says that the port is free.
TEST(SciDelayTest, WaitsKeepsEventsRunningAndHoldsThePort)
{
    QTemporaryDir dir;
    SciPort port(std::make_unique<ScriptedSerialIo>(), {}, dir.filePath(QStringLiteral("lock")));
    int freed = 0;
    port.setFreeHook([&] { ++freed; });
    bool fired = false;
    bool freeDuringThePause = true;
    QTimer::singleShot(0, [&] {
        fired = true;
        freeDuringThePause = port.isFree();
    });
    QElapsedTimer clock;
    clock.start();
    port.SciDelay(200);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(freeDuringThePause);
    EXPECT_TRUE(port.isFree());
    EXPECT_EQ(freed, 1);
}

// Unplugging: the simulator's end of the pseudo-terminal closes under an open port. The exchange
// fails without waiting out its time-out, the port is closed, and nothing more is written.
TEST(SciTransactTest, ADeviceThatGoesAwayClosesThePort)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    ASSERT_TRUE(port.SciOpenPort(1));
    QString reply;
    ASSERT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
    sim.stop();

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 60));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 60));
    EXPECT_LT(clock.elapsed(), 30000); // far from the two 60 s time-outs
    EXPECT_FALSE(port.SciClosePort());
}

TEST(SciSendReceiveTest, GoneDeviceAndEndlessAnswer)
{
    auto io = std::make_unique<ScriptedSerialIo>();
    ScriptedSerialIo *fake = io.get();
    fake->openable = {"p1"};
    // A device that streams without ever sending the prompt.
    fake->respond = [](const QString &, const QByteArray &) { return QByteArrayList(1000, QByteArray(4096, '7')); };
    QTemporaryDir dir;
    SciPort port(std::move(io), {"p1"}, dir.filePath(QStringLiteral("lock")));
    ASSERT_TRUE(port.SciOpenPort(1));
    QString reply;
    EXPECT_FALSE(port.SciSendReceive(QStringLiteral("ge 10"), reply, 60000));
    EXPECT_GT(reply.size(), SciPort::kMaxReplyBytes);
    EXPECT_LE(reply.size(), SciPort::kMaxReplyBytes + 4096);
    EXPECT_TRUE(port.isOpen()); // a babbling device is still there

    int lost = 0;
    port.setLostHook([&] { ++lost; });
    fake->hangUp = true;
    EXPECT_FALSE(port.SciSendReceive(QStringLiteral("ge 10"), reply, 60000));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(lost, 1);
    const qsizetype events = fake->events.size();
    EXPECT_FALSE(port.SciTransact(QStringLiteral("ge 10"), reply, 60));
    EXPECT_EQ(fake->events.size(), events); // nothing written to a device that is gone
}

// A transaction begun without waiting: it returns at once, events go on while the reply is on
// its way, and its end reaches the caller from the event loop. A waiting transaction asked for
// meanwhile goes after it; a second one without waiting is refused; a gone caller hears nothing.
TEST(SciBeginTransactTest, EndsOnTheEventLoopAndOthersWaitTheirTurn)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--no-noise", "--fault", "ge:delay=300"}));
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    ASSERT_TRUE(port.SciOpenPort(1));

    QObject context;
    std::optional<SciPort::Reply> ended;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(port.SciBeginTransact(QStringLiteral("ge 2"), 5, &context, [&](const SciPort::Reply &r) { ended = r; }));
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_TRUE(port.busy());
    EXPECT_FALSE(port.SciBeginTransact(QStringLiteral("getwl"), 5, &context, [](const SciPort::Reply &) {}));

    bool tick = false;
    bool getwlOk = false;
    QString getwlReply;
    QTimer::singleShot(20, [&] {
        tick = true;
        getwlOk = port.SciTransact(QStringLiteral("getwl"), getwlReply, 3); // while "ge 2" waits
    });
    const QDeadlineTimer wait(WaitMs());
    while (!(ended && getwlOk) && !wait.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(tick);
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->ok);
    EXPECT_FALSE(ended->aborted);
    EXPECT_TRUE(ended->text.startsWith(QStringLiteral("ge 2\r\n")));
    EXPECT_TRUE(getwlOk);
    EXPECT_TRUE(getwlReply.startsWith(QStringLiteral("getwl\r\n")));
    EXPECT_EQ(sim.commands(), (QStringList{"ge 2", "getwl"}));

    // Abort ends it at once; a caller that has gone is not called.
    ended.reset();
    ASSERT_TRUE(port.SciBeginTransact(QStringLiteral("ge 2"), 5, &context, [&](const SciPort::Reply &r) { ended = r; }));
    port.abortExchange();
    EXPECT_FALSE(port.busy());
    {
        auto gone = std::make_unique<QObject>();
        bool called = false;
        QString reply;
        ASSERT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3)); // the owed reply is dropped
        EXPECT_TRUE(reply.startsWith(QStringLiteral("getwl\r\n")));
        ASSERT_TRUE(port.SciBeginTransact(QStringLiteral("getwl"), 3, gone.get(), [&](const SciPort::Reply &) { called = true; }));
        gone.reset();
        ASSERT_TRUE(port.SciTransact(QStringLiteral("getwl"), reply, 3));
        QCoreApplication::processEvents();
        EXPECT_FALSE(called);
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(ended->ok);
    EXPECT_TRUE(ended->aborted);
}
