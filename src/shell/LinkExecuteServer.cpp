#include "shell/LinkExecuteServer.h"

#include "app/UserRuntimeDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <utility>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace halvex {
namespace {

bool peerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

// The socket address of a path; false when the path does not fit.
bool socketAddress(const QByteArray &path, sockaddr_un &address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// What answers on a socket path, as a client meets it.
enum class Presence { None, Stale, Answering };

Presence presenceOf(const sockaddr_un &address)
{
    const int fd = newSocket();
    if (fd < 0)
        return Presence::Answering; // cannot tell: the name is left alone
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(fd);
    if (connected)
        return Presence::Answering;
    switch (error) {
    case ENOENT: return Presence::None;
    case ECONNREFUSED: return Presence::Stale; // a name nobody listens on
    default: return Presence::Answering; // e.g. a full backlog (EAGAIN): someone is there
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

// One connection: its descriptor, read readiness, idle timer, the bytes read so far, and
// whether it has had its answer.
struct LinkExecuteServer::Connection {
    int fd;
    QSocketNotifier *notifier;
    QTimer *idle;
    QByteArray received;
    bool answered = false;

    ~Connection()
    {
        // Both may be inside their own signal now: they go from the event loop.
        notifier->setEnabled(false);
        notifier->deleteLater();
        idle->stop();
        idle->deleteLater();
        ::close(fd);
    }
};

LinkExecuteServer::LinkExecuteServer(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

LinkExecuteServer::~LinkExecuteServer()
{
    m_open.clear();
    stopListening();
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
    if (m_listenFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(socketPath(m_name));
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    const StartTurn turn(socketPath(m_name) + QStringLiteral(".lock"));
    if (!turn.take(m_turnWaitMs))
        return false;
    switch (presenceOf(address)) {
    case Presence::Answering: return false;
    case Presence::Stale: ::unlink(path.constData()); break; // left by an instance that died
    case Presence::None: break;
    }
    const int fd = newSocket();
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // The user's only before anyone can connect: nobody reaches a socket before it listens.
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::unlink(path.constData());
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &LinkExecuteServer::acceptConnections);
    return true;
}

void LinkExecuteServer::stopListening()
{
    if (m_listenFd < 0)
        return;
    delete m_listenNotifier;
    m_listenNotifier = nullptr;
    ::unlink(QFile::encodeName(socketPath(m_name)).constData());
    ::close(m_listenFd);
    m_listenFd = -1;
}

int LinkExecuteServer::openConnections() const
{
    return int(std::count_if(m_open.begin(), m_open.end(), [](const auto &open) { return !open.second->answered; }));
}

void LinkExecuteServer::setIdleTimeoutMs(int ms)
{
    m_idleMs = ms;
    for (const auto &open : m_open)
        open.second->idle->start(ms);
}

void LinkExecuteServer::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // No descriptor left, say: the waiting client stays queued, and the server looks
                // again after a pause rather than at once and again.
                m_listenNotifier->setEnabled(false);
                QTimer::singleShot(kAcceptRetryMs, m_listenNotifier, [notifier = m_listenNotifier] {
                    notifier->setEnabled(true);
                });
            }
            return;
        }
        // Answered ones count too, at twice the cap: no client can use up the descriptors.
        if (!peerIsSameUser(fd) || m_open.size() >= size_t(2 * kMaxConnections)) {
            ::close(fd);
            continue;
        }
        const bool busy = openConnections() >= kMaxConnections;
        auto *idle = new QTimer(this);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, fd] { answer(fd, "ERROR\n"); });
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readRequest(fd); });
        m_open.emplace(fd, std::unique_ptr<Connection>(new Connection{fd, notifier, idle, {}}));
        idle->start(m_idleMs);
        if (busy)
            answer(fd, "BUSY\n");
        else
            readRequest(fd);
    }
}

// Reads what has arrived; one line of at most kMaxRequestBytes (and its end) is a request.
void LinkExecuteServer::readRequest(int fd)
{
    const auto open = m_open.find(fd);
    if (open == m_open.end())
        return;
    Connection &connection = *open->second;
    QByteArray &received = connection.received;
    bool ended = false;
    char chunk[4096];
    if (connection.answered) { // what comes after the answer is read and dropped
        ssize_t count = 0;
        while ((count = ::read(fd, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR)) {
        }
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            drop(fd);
        return;
    }
    while (received.size() <= kMaxRequestBytes + 1) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count > 0) {
            received.append(chunk, qsizetype(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const qsizetype lineEnd = received.indexOf('\n');
    if (lineEnd < 0) {
        if (received.size() > kMaxRequestBytes)
            answer(fd, "ERROR\n");
        else if (ended)
            drop(fd); // gone without a whole request
        return;
    }
    if (lineEnd > kMaxRequestBytes) {
        answer(fd, "ERROR\n");
        return;
    }
    if (m_queue.size() >= kMaxQueuedRequests) {
        answer(fd, "BUSY\n");
        return;
    }
    QByteArray line = received.left(lineEnd);
    if (line.endsWith('\r'))
        line.chop(1);
    answer(fd, "OK\n");
    if (!line.isEmpty()) {
        m_queue.push_back(QString::fromUtf8(line));
        scheduleNext();
    }
}

// One answer per connection; the client then reads the end of it. The connection itself
// closes when the client closes it or after the idle time.
void LinkExecuteServer::answer(int fd, const char *reply)
{
    const auto open = m_open.find(fd);
    if (open == m_open.end())
        return;
    Connection &connection = *open->second;
    if (connection.answered) { // its time is up
        m_open.erase(open);
        return;
    }
    (void)::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    connection.answered = true;
    connection.received.clear();
    connection.idle->start(m_idleMs);
}

void LinkExecuteServer::drop(int fd)
{
    m_open.erase(fd);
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
