#include "shell/LinkExecuteServer.h"

#include "app/UserRuntimeDir.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <utility>
#include <unistd.h>

#include <cerrno>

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

// What answers on a server name, as a client meets it.
enum class Presence { None, Stale, Answering };

Presence presenceOf(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return Presence::Answering;
    }
    switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError: return Presence::None;
    case QLocalSocket::ConnectionRefusedError: return Presence::Stale; // a name nobody listens on
    default: return Presence::Answering; // e.g. a full backlog: someone is there
    }
}

// A turn among instances starting together: an exclusive flock on a file beside the socket,
// held while the object lives and dropped by the system should its holder end. (A lock file
// that records its holder would wait for the disk at every start.)
class StartTurn {
public:
    explicit StartTurn(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
    }
    ~StartTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing drops the flock
    }
    StartTurn(const StartTurn &) = delete;
    StartTurn &operator=(const StartTurn &) = delete;

    // False when the file cannot be opened or another instance keeps its turn for `waitMs`.
    [[nodiscard]] bool take(int waitMs) const
    {
        constexpr int kPauseMs = 5;
        const QDeadlineTimer deadline(waitMs);
        while (m_fd >= 0) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
                return false;
            QThread::msleep(kPauseMs);
        }
        return false;
    }

private:
    int m_fd;
};

// The socket file a server name stands for.
QString socketPath(const QString &name)
{
    return name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name;
}

} // namespace

LinkExecuteServer::LinkExecuteServer(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &LinkExecuteServer::acceptConnections);
}

LinkExecuteServer::~LinkExecuteServer()
{
    for (const Connection &c : std::as_const(m_open))
        ::close(c.replyFd);
}

QString LinkExecuteServer::defaultServerName()
{
    const QString folder = UserRuntimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/halvex-FormMain");
}

// Listening replaces whatever file has the name, so the name is taken only when nobody answers
// on it. Instances starting together take turns, so that none replaces a name another has just
// taken.
bool LinkExecuteServer::listen()
{
    const StartTurn turn(socketPath(m_name) + QStringLiteral(".lock"));
    if (!turn.take(m_turnWaitMs))
        return false;
    switch (presenceOf(m_name)) {
    case Presence::Answering: return false;
    case Presence::Stale: QLocalServer::removeServer(m_name); break; // left by an instance that died
    case Presence::None: break;
    }
    // A socket in a folder closed to others is out of their reach already; elsewhere the socket
    // itself is made the user's only (which costs a temporary folder at every start).
    const QString folder = QFileInfo(socketPath(m_name)).absolutePath();
    m_server->setSocketOptions(FolderClosedToOthers(folder) ? QLocalServer::NoOptions
                                                            : QLocalServer::UserAccessOption);
    return m_server->listen(m_name);
}

void LinkExecuteServer::setIdleTimeoutMs(int ms)
{
    m_idleMs = ms;
    for (const Connection &c : std::as_const(m_open))
        c.idle->start(ms);
}

void LinkExecuteServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_open.size() >= kMaxConnections) {
            answer(socket, "BUSY\n");
            continue;
        }
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setTimerType(Qt::PreciseTimer); // a coarse one may end the client's time up to 5 % early
        connect(idle, &QTimer::timeout, this, [this, socket] { answer(socket, "ERROR\n"); });
        idle->start(m_idleMs);
        m_open.insert(socket, {idle, ::fcntl(int(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0)});
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { answerClosed(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void LinkExecuteServer::readRequest(QLocalSocket *socket)
{
    // The limit counts the path: its line end, LF or CR LF, comes on top.
    constexpr qint64 kMaxLineBytes = kMaxRequestBytes + 2;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLineBytes - 1) // too long even if its LF comes next
            answer(socket, "ERROR\n");
        return;
    }
    QByteArray line = socket->readLine(kMaxLineBytes + 1); // room for one byte too many
    const bool ended = line.endsWith('\n');
    line.chop(ended ? 1 : 0);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!ended || line.size() > kMaxRequestBytes) {
        answer(socket, "ERROR\n");
        return;
    }
    if (m_ending || m_queue.size() >= kMaxQueuedRequests) {
        answer(socket, "BUSY\n");
        return;
    }
    answer(socket, "OK\n");
    if (!line.isEmpty()) {
        m_queue.push_back(QString::fromUtf8(line));
        scheduleNext();
    }
}

void LinkExecuteServer::setEnding(bool ending)
{
    m_ending = ending;
    scheduleNext();
}

void LinkExecuteServer::stop()
{
    m_server->close();
    const QList<QLocalSocket *> open = m_open.keys();
    for (QLocalSocket *socket : open)
        answer(socket, "BUSY\n");
    m_queue.clear();
}

LinkExecuteServer::Connection LinkExecuteServer::take(QLocalSocket *socket)
{
    const Connection c = m_open.take(socket);
    if (c.idle)
        c.idle->stop();
    return c;
}

// One answer per connection; written out before the close (a local socket delivers what was
// written before it closed).
void LinkExecuteServer::answer(QLocalSocket *socket, const char *reply)
{
    const Connection c = take(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->write(reply);
    socket->flush();
    socket->abort();
    socket->deleteLater();
    if (c.replyFd >= 0)
        ::close(c.replyFd); // the last reference: the client sees the end
}

void LinkExecuteServer::answerClosed(QLocalSocket *socket)
{
    if (!m_open.contains(socket))
        return;
    const Connection c = take(socket);
    if (c.replyFd >= 0) {
        static constexpr char kError[] = "ERROR\n";
        (void)::send(c.replyFd, kError, sizeof kError - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(c.replyFd);
    }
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
    if (m_handling || m_ending || m_queue.empty())
        return;
    if (m_busy && m_busy())
        return; // until the owner wakes the queue
    const QString path = m_queue.front();
    m_queue.pop_front();
    m_handling = true;
    Q_EMIT executeRequested(path);
    m_handling = false;
    scheduleNext();
}

} // namespace halvex
