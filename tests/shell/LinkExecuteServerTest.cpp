#include "shell/LinkExecuteServer.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace halvex;

namespace {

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
    }, 10000);
    return reply;
}

} // namespace

TEST(LinkExecuteServer, ABurstIsHandledInOrderOneRequestAtATime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    ASSERT_TRUE(server.listen());

    // Another program sends requests one after another, each as soon as the previous one is
    // answered, more than the queue holds.
    const int count = LinkExecuteServer::kMaxQueuedRequests + 10;
    std::atomic<bool> sent{false};
    std::vector<QByteArray> replies;
    std::unique_ptr<QThread> client(QThread::create([&] {
        for (int i = 0; i < count; ++i) {
            QLocalSocket socket;
            socket.connectToServer(name);
            QByteArray reply;
            if (socket.waitForConnected(10000)) {
                socket.write("/data/request" + QByteArray::number(i) + ".wls\n");
                while (!reply.endsWith('\n') && socket.waitForReadyRead(10000))
                    reply += socket.readAll();
            }
            replies.push_back(reply);
        }
        sent = true;
    }));

    // The first request's message box stays open until the whole burst has arrived; a box
    // runs the event loop, where a request handed out now would nest inside it.
    QStringList handled;
    int depth = 0;
    int maxDepth = 0;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) {
        maxDepth = std::max(maxDepth, ++depth);
        handled << path;
        if (handled.size() == 1)
            EXPECT_TRUE(QTest::qWaitFor([&] { return sent.load(); }, 60000));
        else
            QCoreApplication::processEvents();
        --depth;
    });
    client->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.load(); }, 60000));
    client->wait();

    // Answered "OK" while there was room, refused once the queue was full; every answered
    // request handled once, in the order sent, none inside another.
    const auto answered = int(std::count(replies.begin(), replies.end(), QByteArray("OK\n")));
    EXPECT_GE(answered, LinkExecuteServer::kMaxQueuedRequests);
    EXPECT_LT(answered, count);
    EXPECT_TRUE(std::all_of(replies.begin() + answered, replies.end(), [](const QByteArray &r) { return r.isEmpty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() >= answered; }, 30000));
    QStringList expected;
    for (int i = 0; i < answered; ++i)
        expected << QStringLiteral("/data/request%1.wls").arg(i);
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(maxDepth, 1);
}

TEST(LinkExecuteServer, IdleConnectionsAreCappedThenClosed)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("link");
    LinkExecuteServer server(name);
    server.setIdleTimeoutMs(2000);
    ASSERT_TRUE(server.listen());
    QStringList handled;
    QObject::connect(&server, &LinkExecuteServer::executeRequested, [&](const QString &path) { handled << path; });

    // Connections that never send: those over the cap are closed at once, the others when
    // their time is up; the server goes on serving.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < LinkExecuteServer::kMaxConnections + 8; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
    }
    auto closedByServer = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const std::unique_ptr<QLocalSocket> &s) {
            return s->state() == QLocalSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return server.openConnections() == LinkExecuteServer::kMaxConnections && closedByServer() == 8;
    }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0 && closedByServer() == int(idle.size()); },
                                30000));

    EXPECT_EQ(sendHere(name, "/data/after.wls\n"), "OK\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled == QStringList{"/data/after.wls"}; }, 10000));
}
