#pragma once

#include <QObject>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace halvex {

// Receives "open this file" requests from other programs of the same user: a local socket
// that only the same user can reach (checked again by the peer's credentials); one request is
// one path line of at most 4096 bytes, its end (LF or CR LF) aside. Each connection gets one
// answer line before it is closed: "OK" once its request is queued, "BUSY" when it cannot be queued (too many requests
// or connections, the program is ending, or the server has stopped), "ERROR" for a line too long or not ended in
// time, also when the client closes its side before the line ends. Requests are handed out
// one at a time, in the order they came, each only after the previous one's handling has
// returned, and none while the program says it is busy (see holdWhile). Open connections and
// queued requests are capped, so no client can use up the program's descriptors. The name is
// taken over only from an instance that no longer answers.
class LinkExecuteServer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 4096;
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxQueuedRequests = 64;
    static constexpr int kDefaultIdleMs = 5000;
    static constexpr int kTurnWaitMs = 5000; // for instances starting together

    explicit LinkExecuteServer(QString name, QObject *parent = nullptr);
    ~LinkExecuteServer() override;
    LinkExecuteServer(const LinkExecuteServer &) = delete;
    LinkExecuteServer &operator=(const LinkExecuteServer &) = delete;

    // The program's server, after the link topic "FormMain", in the user's own runtime folder;
    // empty when the user has no such folder.
    [[nodiscard]] static QString defaultServerName();
    // Starts listening; false when another instance answers on the name (it is left alone).
    [[nodiscard]] bool listen();
    // Time a connection has to send its request line (ms); connections already open get it
    // anew from now.
    void setIdleTimeoutMs(int ms);
    // Bound on the wait for another instance's turn at listen() (ms).
    void setTurnWaitMs(int ms) { m_turnWaitMs = ms; }
    [[nodiscard]] int openConnections() const { return int(m_open.size()); }
    // Queued requests wait while `busy` says the program cannot take one now. It is asked again
    // when the owner calls wake(), which it does whenever that may have changed; the requests then
    // go on, in order.
    void holdWhile(std::function<bool()> busy) { m_busy = std::move(busy); }
    // What held the requests may have ended: the next one is tried from the event loop.
    void wake() { scheduleNext(); }
    // The user agreed to end the program (true), or a later answer called the end off (false).
    // Meanwhile no request is handed out and a new one is answered "BUSY"; those queued before
    // wait, and go on in order once the end is called off.
    void setEnding(bool ending);
    // The program ends: no request is taken or handed out any more. The server stops listening,
    // a connection not yet answered gets "BUSY", and the requests not yet handed out are dropped.
    void stop();

Q_SIGNALS:
    // One request. It counts as handled when the connected slot returns (connect directly);
    // the next request waits until then, however long the slot runs its own event loops.
    void executeRequested(const QString &path);

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);
    // Sends the one answer line and closes the connection.
    void answer(QLocalSocket *socket, const char *reply);
    // The client closed its side before it was answered: "ERROR" through the connection's own
    // descriptor (the socket's was closed with it), where the client still reads.
    void answerClosed(QLocalSocket *socket);
    void scheduleNext();
    void handleNext();

    QString m_name;
    QLocalServer *m_server;
    // An open connection's idle timer and a duplicate of its descriptor, for an answer after the
    // client closed its side.
    struct Connection {
        QTimer *idle = nullptr;
        int replyFd = -1;
    };
    [[nodiscard]] Connection take(QLocalSocket *socket);

    QHash<QLocalSocket *, Connection> m_open;
    std::deque<QString> m_queue;
    std::function<bool()> m_busy;
    int m_idleMs = kDefaultIdleMs;
    int m_turnWaitMs = kTurnWaitMs;
    bool m_ending = false;
    bool m_handling = false;
    bool m_scheduled = false;
};

} // namespace halvex
