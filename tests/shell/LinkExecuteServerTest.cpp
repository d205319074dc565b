#include "instrument/SciPort.h"
#include "WaitLimits.h"
#include "shell/FrmMain.h"
#include "shell/LinkExecuteServer.h"

#include <QFile>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace halvex;

namespace {

// Runs the event loop until `done` holds, waking at each event (a request from another
// thread is served at once, not at the next polling beat); false after `ms`.
bool SpinUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    QTimer beat; // wakes the loop for conditions that no event of this thread changes
    beat.start(2);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Sends one request line from this thread and waits for its answer ("" when refused).
QByteArray sendHere(const QString &name, const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    socket.write(line);
    QByteArray reply;
    (void)QTest::qWaitFor([&] {
        reply += socket.readAll();
        return reply.endsWith('\n') || socket.state() == QLocalSocket::UnconnectedState;
    }, WaitMs());
    return reply;
}

// Another program that sends `count` requests ("<prefix><i>.wls") one after another from a
// thread of its own, each as soon as the previous one is answered.
class BurstClient {
public:
    std::atomic<bool> sent{false};
    std::vector<QByteArray> replies; // read them once finish() returned

    BurstClient(const QString &name, const QByteArray &prefix, int count)
        : m_thread(QThread::create([this, name, prefix, count] { send(name, prefix, count); }))
    {
    }
    ~BurstClient()
    {
        m_stop = true;
        m_thread->wait();
    }
    BurstClient(const BurstClient &) = delete;
    BurstClient &operator=(const BurstClient &) = delete;

    void start() { m_thread->start(); }
    // Lets the event loop run until every request was sent and answered or refused.
    [[nodiscard]] bool finish()
    {
        const bool done = SpinUntil([this] { return sent.load(); }, WaitMs(kLongWaitMs));
        m_thread->wait();
        return done;
    }

private:
    void send(const QString &name, const QByteArray &prefix, int count)
    {
        for (int i = 0; i < count && !m_stop; ++i) {
            QLocalSocket socket;
            socket.connectToServer(name);
            QByteArray reply;
            if (socket.waitForConnected(WaitMs())) {
                socket.write(prefix + QByteArray::number(i) + ".wls\n");
                while (!reply.endsWith('\n') && socket.waitForReadyRead(WaitMs()))
                    reply += socket.readAll();
            }
            replies.push_back(reply);
        }
        sent = true;
    }

    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
};

// Message boxes that run the event loop while they are open, as real ones do; the first box
// with the text `watched` stays open until `until` holds. Counts how deep such boxes nest.
class SpinningDialog final : public CommonDialog {
public:
    QString watched;
    std::function<bool()> until;
    int shown = 0;
    int depth = 0;
    int maxDepth = 0;

    void information(QWidget *, const QString &, const QString &text, Icon) override
    {
        if (text != watched) // e.g. the automatic connection's failure, from a timer
            return;
        maxDepth = std::max(maxDepth, ++depth);
        if (++shown == 1)
            EXPECT_TRUE(SpinUntil(until, 60000));
        else
            QCoreApplication::processEvents();
        --depth;
    }
    void notice(QWidget *, const QString &, const QString &) override {}
    Answer question(QWidget *, const QString &, const QString &, Buttons, Icon) override { return Answer::No; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileNameAndFilter(QWidget *, const QString &, const QString &, const QString &, int &) override
    {
        return {};
    }
    QColor color(QWidget *, const QColor &) override { return {}; }
    bool printerSetup(QWidget *, QPrinter &) override { return false; }
    void openWithDesktop(const QString &) override {}
};

// Whether another user's program can connect to the socket at `path` (root only: the child
// process becomes that user before it tries).
bool otherUserConnects(const QString &path)
{
    constexpr uid_t kOtherUser = 65534;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::_exit(fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become another user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(LinkExecuteServer, OnlyTheSameUserReachesTheSocketInAPrivateOrAnOpenFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    for (const mode_t mode : {mode_t(0700), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), mode), 0);
        const QString name = dir.filePath("link");
        LinkExecuteServer server(name);
        const mode_t umask = ::umask(0); // a socket file open to anyone unless the server closes it
        const bool listening = server.listen();
        ::umask(umask);
        ASSERT_TRUE(listening);
        EXPECT_FALSE(otherUserConnects(name));
        EXPECT_EQ(sendHere(name, "\n"), "OK\n");
    }
}

TEST(LinkExecuteServer, ABurstIsHandledInOrderOneRequestAtATime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    ASSERT_TRUE(server.listen());

    // Another program sends requests one after another, each as soon as the previous one is
    // answered, more than the queue holds.
    const int count = LinkExecuteServer::kMaxQueuedRequests + 10;
    BurstClient client(name, "/data/request", count);
    std::atomic<bool> &sent = client.sent;
    const std::vector<QByteArray> &replies = client.replies;

    // The first request's message box stays open until the whole burst has arrived; a box
    // runs the event loop, where a request handed out now would nest inside it.
    QStringList handled;
    int depth = 0;
    int maxDepth = 0;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) {
        maxDepth = std::max(maxDepth, ++depth);
        handled << path;
        if (handled.size() == 1)
            EXPECT_TRUE(SpinUntil([&] { return sent.load(); }, WaitMs(kLongWaitMs)));
        else
            QCoreApplication::processEvents();
        --depth;
    });
    client.start();
    ASSERT_TRUE(client.finish());

    // Answered "OK" while there was room, "BUSY" once the queue was full; every answered
    // request handled once, in the order sent, none inside another.
    const auto answered = int(std::count(replies.begin(), replies.end(), QByteArray("OK\n")));
    EXPECT_GE(answered, LinkExecuteServer::kMaxQueuedRequests);
    EXPECT_LT(answered, count);
    EXPECT_TRUE(std::all_of(replies.begin() + answered, replies.end(), [](const QByteArray &r) { return r == "BUSY\n"; }));
    EXPECT_TRUE(SpinUntil([&] { return handled.size() >= answered; }, WaitMs()));
    QStringList expected;
    for (int i = 0; i < answered; ++i)
        expected << QStringLiteral("/data/request%1.wls").arg(i);
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(maxDepth, 1);
}

// Requests that come while the program is busy are answered and queued; none is handed out
// while it stays busy, however often the queue is woken, and once it is woken no longer busy,
// all of them go, in the order they came.
TEST(LinkExecuteServer, RequestsWaitWhileTheProgramIsBusyThenGoInOrderOnceWoken)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    bool busy = true;
    int asked = 0;
    server.holdWhile([&] {
        ++asked;
        return busy;
    });
    ASSERT_TRUE(server.listen());
    QStringList handled;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });
    EXPECT_EQ(sendHere(name, "/data/a.wls\n"), "OK\n");
    EXPECT_EQ(sendHere(name, "/data/b.wls\n"), "OK\n");
    EXPECT_TRUE(SpinUntil([&] { return asked >= 2; }, WaitMs())); // as each came
    const int askedBefore = asked;
    server.wake();
    EXPECT_TRUE(SpinUntil([&] { return asked > askedBefore; }, WaitMs()));
    EXPECT_TRUE(handled.isEmpty());
    busy = false;
    server.wake();
    EXPECT_TRUE(SpinUntil([&] { return handled.size() == 2; }, WaitMs()));
    EXPECT_EQ(handled, QStringList({"/data/a.wls", "/data/b.wls"}));
}

namespace {

// A server whose requests are held while `busy` says so (at first), and what it handed out.
struct HeldServer {
    QTemporaryDir dir;
    QString name = dir.filePath("link");
    LinkExecuteServer server{name};
    bool busy = true;
    QStringList handled;

    HeldServer()
    {
        server.holdWhile([this] { return busy; });
        QObject::connect(&server, &LinkExecuteServer::executeRequested, [this](const QString &path) { handled << path; });
    }
};

} // namespace

// Once stopped (the program ends), the server hands out nothing more: the request it held is
// dropped, a connection that has not ended its line is answered "BUSY", and nobody listens.
TEST(LinkExecuteServer, AStoppedServerHandsOutNothingMore)
{
    HeldServer held;
    ASSERT_TRUE(held.server.listen());
    EXPECT_EQ(sendHere(held.name, "/data/held.wls\n"), "OK\n");
    QLocalSocket unended;
    unended.connectToServer(held.name);
    unended.write("/data/unended");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.server.openConnections() == 1; }, WaitMs()));

    held.server.stop();
    held.busy = false;
    held.server.wake();
    QByteArray reply;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        reply += unended.readAll();
        return reply.endsWith('\n');
    }, WaitMs()));
    EXPECT_EQ(reply, "BUSY\n");
    QLocalSocket late;
    late.connectToServer(held.name);
    EXPECT_FALSE(late.waitForConnected(10000));
    EXPECT_TRUE(held.handled.isEmpty());
}

// While the program ends, a request is answered "BUSY" and the one taken before is not handed
// out, however the program's own hold changes; the end called off, it goes on, and new requests
// are taken again.
TEST(LinkExecuteServer, WhileTheProgramEndsRequestsAreBusyAndTheTakenOneWaits)
{
    HeldServer held;
    ASSERT_TRUE(held.server.listen());
    EXPECT_EQ(sendHere(held.name, "/data/taken.wls\n"), "OK\n");

    held.server.setEnding(true);
    held.busy = false;
    held.server.wake();
    EXPECT_EQ(sendHere(held.name, "/data/refused.wls\n"), "BUSY\n");
    EXPECT_TRUE(held.handled.isEmpty());

    held.server.setEnding(false);
    EXPECT_TRUE(SpinUntil([&] { return held.handled.size() == 1; }, WaitMs()));
    EXPECT_EQ(sendHere(held.name, "/data/later.wls\n"), "OK\n");
    EXPECT_TRUE(SpinUntil([&] { return held.handled.size() == 2; }, WaitMs()));
    EXPECT_EQ(held.handled, QStringList({"/data/taken.wls", "/data/later.wls"}));
}

TEST(LinkExecuteServer, ConnectionsOverTheCapAreBusyAndUnendedOnesGetAnError)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    server.setIdleTimeoutMs(60000);
    ASSERT_TRUE(server.listen());
    QStringList handled;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });

    // Connections that never end their line: those over the cap are answered "BUSY" at once,
    // the others "ERROR" when their time is up; the server goes on serving.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < LinkExecuteServer::kMaxConnections + 8; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
        idle.back()->write("/data/unended");
    }
    std::vector<QByteArray> replies(idle.size());
    auto answeredWith = [&](const QByteArray &reply) {
        for (size_t i = 0; i < idle.size(); ++i)
            replies[i] += idle[i]->readAll();
        return std::count(replies.begin(), replies.end(), reply);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return server.openConnections() == LinkExecuteServer::kMaxConnections && answeredWith("BUSY\n") == 8;
    }, WaitMs()));
    server.setIdleTimeoutMs(0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return answeredWith("ERROR\n") == LinkExecuteServer::kMaxConnections && server.openConnections() == 0;
    }, WaitMs()));
    EXPECT_EQ(answeredWith("BUSY\n"), 8);

    EXPECT_EQ(sendHere(name, "/data/after.wls\n"), "OK\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled == QStringList{"/data/after.wls"}; }, WaitMs()));
}

// A client is given its full 5 s for its line: its "ERROR" never comes before them. A coarse
// timer's moment is rounded to a whole second of the clock, early or late: of clients that
// connect a quarter of a second apart, one at least would find it early. Each clock starts
// before its connection, so it can only read more.
TEST(LinkExecuteServer, AnUnendedLineIsAnsweredWithAnErrorNotBeforeItsTimeIsUp)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    ASSERT_TRUE(server.listen());
    struct Client {
        QElapsedTimer sinceConnect;
        QLocalSocket socket;
        QByteArray reply;
        qint64 answeredAfterMs = -1;
    };
    constexpr size_t kClients = 4;
    std::vector<std::unique_ptr<Client>> clients;
    QTimer stagger;
    QObject::connect(&stagger, &QTimer::timeout, [&] {
        Client &client = *clients.emplace_back(std::make_unique<Client>());
        client.sinceConnect.start();
        client.socket.connectToServer(name);
        client.socket.write("/data/unended");
        if (clients.size() == kClients)
            stagger.stop();
    });
    stagger.start(250);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const std::unique_ptr<Client> &c : clients) {
            c->reply += c->socket.readAll();
            if (c->answeredAfterMs < 0 && c->reply.endsWith('\n'))
                c->answeredAfterMs = c->sinceConnect.elapsed();
        }
        return clients.size() == kClients && std::all_of(clients.begin(), clients.end(), [](const auto &c) {
            return c->answeredAfterMs >= 0;
        });
    }, WaitMs()));
    for (const std::unique_ptr<Client> &c : clients) {
        EXPECT_EQ(c->reply, "ERROR\n");
        EXPECT_GE(c->answeredAfterMs, LinkExecuteServer::kDefaultIdleMs);
    }
}

// A client that closes its side before it ends its line still reads its answer.
TEST(LinkExecuteServer, ALineClosedBeforeItsEndIsAnsweredWithAnError)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    ASSERT_TRUE(server.listen());
    QStringList handled;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });
    for (const QByteArray &request : {QByteArray("/data/unended.wls"), QByteArray()}) {
        SCOPED_TRACE(request.toStdString());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
        ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
        QByteArray reply;
        bool ended = false;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            char bytes[64];
            const ssize_t n = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
            if (n > 0)
                reply.append(bytes, int(n));
            ended = n == 0;
            return ended;
        }, WaitMs()));
        ::close(fd);
        EXPECT_EQ(reply, "ERROR\n");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, WaitMs()));
    EXPECT_TRUE(handled.isEmpty());
}

TEST(LinkExecuteServer, ALineTooLongIsAnsweredWithAnError)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    ASSERT_TRUE(server.listen());
    QStringList handled;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });
    // The limit counts the path, not its line end: LF or CR LF.
    const QByteArray longest(LinkExecuteServer::kMaxRequestBytes, 'x');
    const struct {
        QByteArray request, reply;
    } cases[] = {
        {longest + "\n", "OK\n"},
        {longest + "\r\n", "OK\n"},
        {longest + "x\n", "ERROR\n"},
        {longest + "x\r\n", "ERROR\n"},
        {longest + "xx", "ERROR\n"}, // not ended, and already too long
        {longest + "\rx", "ERROR\n"}, // the CR not followed by its LF
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.right(3).toStdString());
        EXPECT_EQ(sendHere(name, c.request), c.reply);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, WaitMs()));
    EXPECT_EQ(handled, QStringList({QString::fromLatin1(longest), QString::fromLatin1(longest)}));
}

// A second instance takes the name only from an instance that no longer answers, and leaves
// an answering one alone, also when it ends.
// Instances starting together take turns: while another holds the turn (a flock on the file
// beside the socket) a start takes nothing and gives up at its bound; the system drops the
// turn of a holder that ends.
TEST(LinkExecuteServer, AStartWaitsForTheTurnOfAnotherStartingInstance)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    const int holder = ::open(QFile::encodeName(name + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    LinkExecuteServer server(name);
    server.setTurnWaitMs(50);
    EXPECT_FALSE(server.listen());
    EXPECT_FALSE(QFile::exists(name));
    ::close(holder);
    EXPECT_TRUE(server.listen());
    EXPECT_EQ(sendHere(name, "/data/a.wls\n"), "OK\n");
}

TEST(LinkExecuteServer, ASecondInstanceTakesOnlyANameNobodyAnswersOn)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    QStringList handled;
    {
        LinkExecuteServer first(name);
        ASSERT_TRUE(first.listen());
        QObject::connect(&first, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });
        {
            LinkExecuteServer second(name);
            EXPECT_FALSE(second.listen());
        }
        EXPECT_EQ(sendHere(name, "/data/first.wls\n"), "OK\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled == QStringList{"/data/first.wls"}; }, WaitMs()));
    }

    // A socket left behind by an instance that died: bound, nobody listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));
    LinkExecuteServer next(name);
    EXPECT_TRUE(next.listen());
    QObject::connect(&next, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });
    EXPECT_EQ(sendHere(name, "/data/next.wls\n"), "OK\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, WaitMs()));
}

TEST(LinkExecuteServer, TheMainWindowClosesEachRequestsBoxBeforeTheNext)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing");
    auto dialog = std::make_unique<SpinningDialog>();
    SpinningDialog &boxes = *dialog;
    FrmMainSetup setup;
    setup.configPath = dir.filePath("config.ini");
    setup.commonDialog = std::move(dialog);
    setup.uiFont = UiFont{QStringLiteral("Verdana"), 9, 1};
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock"));
    setup.linkServerName = dir.filePath("link");
    FrmMain main(std::move(setup));

    // Files that do not exist: each request shows its error box, which runs the event loop.
    const int count = 20;
    BurstClient client(dir.filePath("link"), missing.toUtf8(), count);
    boxes.watched = " Open File Error!";
    boxes.until = [&] { return client.sent.load(); };
    client.start();
    ASSERT_TRUE(client.finish());
    EXPECT_TRUE(SpinUntil([&] { return boxes.shown == count && boxes.depth == 0; }, WaitMs()));
    EXPECT_EQ(boxes.shown, count);
    EXPECT_EQ(boxes.maxDepth, 1);
}
