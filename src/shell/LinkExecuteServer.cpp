#include "shell/LinkExecuteServer.h"

#include "app/UserRuntimeDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <utility>
#include <unistd.h>

namespace halvex {
namespace {

bool peerIsSameUser(const QLocalSocket *socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

bool serverIsAlive(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool alive = probe.waitForConnected(500);
    probe.abort();
    return alive;
}

} // namespace

LinkExecuteServer::LinkExecuteServer(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LinkExecuteServer::acceptConnections);
}

LinkExecuteServer::~LinkExecuteServer() = default;

QString LinkExecuteServer::defaultServerName()
{
    const QString folder = UserRuntimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/halvex-FormMain");
}

bool LinkExecuteServer::listen()
{
    const QString &name = m_name;
    if (m_server->listen(name))
        return true;
    if (serverIsAlive(name))
        return false;
    QLocalServer::removeServer(name); // a stale socket left by an instance that died
    return m_server->listen(name);
}

void LinkExecuteServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_open.size() >= kMaxConnections || !peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_open.insert(socket);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(m_idleMs, socket, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void LinkExecuteServer::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            drop(socket);
        return;
    }
    QByteArray line = socket->readLine(kMaxRequestBytes + 2);
    if (!line.endsWith('\n') || line.size() > kMaxRequestBytes + 1 || m_queue.size() >= kMaxQueuedRequests) {
        drop(socket);
        return;
    }
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr); // one request per connection
    socket->write("OK\n");
    socket->disconnectFromServer();
    if (!line.isEmpty()) {
        m_queue.push_back(QString::fromUtf8(line));
        scheduleNext();
    }
}

void LinkExecuteServer::drop(QLocalSocket *socket)
{
    if (!m_open.remove(socket))
        return;
    socket->abort();
    socket->deleteLater();
}

// The next request starts from the event loop, never inside the handling of the one before.
void LinkExecuteServer::scheduleNext()
{
    if (m_handling || m_scheduled || m_queue.empty())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &LinkExecuteServer::handleNext);
}

void LinkExecuteServer::handleNext()
{
    m_scheduled = false;
    if (m_handling || m_queue.empty())
        return;
    const QString path = m_queue.front();
    m_queue.pop_front();
    m_handling = true;
    Q_EMIT executeRequested(path);
    m_handling = false;
    scheduleNext();
}

} // namespace halvex
