#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace halvex {

// Receives "open this file" requests from other programs of the same user: a local socket
// that only the same user can reach (checked again by the peer's credentials); one request is
// one path line of at most 4096 bytes, answered "OK" or refused by closing the connection.
class LinkExecuteServer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 4096;

    explicit LinkExecuteServer(QString name, QObject *parent = nullptr);
    ~LinkExecuteServer() override;
    LinkExecuteServer(const LinkExecuteServer &) = delete;
    LinkExecuteServer &operator=(const LinkExecuteServer &) = delete;

    // The per-user name of the program's server, after the link topic "FormMain".
    [[nodiscard]] static QString defaultServerName();
    // Starts listening; false when another live instance already serves the name.
    [[nodiscard]] bool listen();

Q_SIGNALS:
    void executeRequested(const QString &path);

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server;
};

} // namespace halvex
