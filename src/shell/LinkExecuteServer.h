#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

class QLocalServer;
class QLocalSocket;

namespace halvex {

// Receives "open this file" requests from other programs of the same user: a local socket
// that only the same user can reach (checked again by the peer's credentials); one request is
// one path line of at most 4096 bytes, answered "OK" once queued or refused by closing the
// connection. Requests are handed out one at a time, in the order they came, each only after
// the previous one's handling has returned. Open connections and queued requests are capped,
// and a connection that has not sent its line in time is closed, so no client can use up the
// program's descriptors.
class LinkExecuteServer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 4096;
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxQueuedRequests = 64;
    static constexpr int kDefaultIdleMs = 5000;

    explicit LinkExecuteServer(QString name, QObject *parent = nullptr);
    ~LinkExecuteServer() override;
    LinkExecuteServer(const LinkExecuteServer &) = delete;
    LinkExecuteServer &operator=(const LinkExecuteServer &) = delete;

    // The program's server, after the link topic "FormMain", in the user's own runtime folder;
    // empty when the user has no such folder.
    [[nodiscard]] static QString defaultServerName();
    // Starts listening; false when another live instance already serves the name.
    [[nodiscard]] bool listen();
    // Time a connection has to send its request line (ms).
    void setIdleTimeoutMs(int ms) { m_idleMs = ms; }
    [[nodiscard]] int openConnections() const { return int(m_open.size()); }

Q_SIGNALS:
    // One request. It counts as handled when the connected slot returns (connect directly);
    // the next request waits until then, however long the slot runs its own event loops.
    void executeRequested(const QString &path);

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);
    void drop(QLocalSocket *socket);
    void scheduleNext();
    void handleNext();

    QString m_name;
    QLocalServer *m_server;
    QSet<QLocalSocket *> m_open;
    std::deque<QString> m_queue;
    int m_idleMs = kDefaultIdleMs;
    bool m_handling = false;
    bool m_scheduled = false;
};

} // namespace halvex
