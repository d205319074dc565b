#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <memory>

class QSocketNotifier;

namespace halvex {

// Receives "open this file" requests from other programs of the same user: a local socket
// that only the same user can reach (checked again by the peer's credentials), made with the
// system's socket calls so that no network library loads at start-up. One request is one path
// line of at most 4096 bytes. Each connection gets one answer line: "OK" once its request is
// queued, "BUSY" when it cannot be queued (too many requests or connections), "ERROR" for a
// line too long or not ended in time. An answered connection stays until the client closes it
// or its time is up, so that a client still writing gets its answer (a local socket closed
// under a writer loses what it had not read). Requests are handed out one at a time, in the
// order they came, each only after the previous one's handling has returned. Open connections
// and queued requests are capped, so no client can use up the program's descriptors. The name
// is taken over only from an instance that no longer answers.
class LinkExecuteServer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 4096;
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxQueuedRequests = 64;
    static constexpr int kDefaultIdleMs = 5000;
    static constexpr int kTurnWaitMs = 5000; // for instances starting together
    static constexpr int kAcceptRetryMs = 100; // after a connection could not be taken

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
    // Connections waiting for their request line.
    [[nodiscard]] int openConnections() const;

Q_SIGNALS:
    // One request. It counts as handled when the connected slot returns (connect directly);
    // the next request waits until then, however long the slot runs its own event loops.
    void executeRequested(const QString &path);

private:
    struct Connection;

    void acceptConnections();
    void readRequest(int fd);
    // Sends the one answer line and closes the connection.
    void answer(int fd, const char *reply);
    void drop(int fd);
    void stopListening();
    void scheduleNext();
    void handleNext();

    QString m_name;
    int m_listenFd = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    std::map<int, std::unique_ptr<Connection>> m_open; // by descriptor
    std::deque<QString> m_queue;
    int m_idleMs = kDefaultIdleMs;
    int m_turnWaitMs = kTurnWaitMs;
    bool m_handling = false;
    bool m_scheduled = false;
};

} // namespace halvex
