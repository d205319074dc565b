#include "shell/LinkExecuteServer.h"

#include <QLocalServer>
#include <QLocalSocket>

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
    return credentials.uid == getuid();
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
    connect(m_server, &QLocalServer::newConnection, this, &LinkExecuteServer::acceptConnection);
}

LinkExecuteServer::~LinkExecuteServer() = default;

QString LinkExecuteServer::defaultServerName()
{
    return QStringLiteral("halvex-FormMain-%1").arg(getuid());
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

void LinkExecuteServer::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void LinkExecuteServer::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kMaxRequestBytes + 2);
    if (!line.endsWith('\n') || line.size() > kMaxRequestBytes + 1) {
        socket->abort();
        return;
    }
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    socket->write("OK\n");
    socket->disconnectFromServer();
    const QString path = QString::fromUtf8(line);
    if (!path.isEmpty())
        Q_EMIT executeRequested(path);
}

} // namespace halvex
