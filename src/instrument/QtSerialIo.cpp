#include "instrument/QtSerialIo.h"

#include <QSerialPort>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace halvex {
namespace {
constexpr int kWriteFlushMs = 1000; // a command is a few bytes: the device takes it at once

// What the device's descriptor shows now.
enum class Readiness { Readable, Nothing, Gone };

// A hang-up or an error condition means the device went away (unplugged, its peer closed).
Readiness ReadinessNow(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 || (p.revents & (POLLERR | POLLNVAL)) != 0)
        return Readiness::Gone;
    if ((p.revents & POLLIN) != 0)
        return Readiness::Readable; // what arrived before a hang-up is still delivered
    if ((p.revents & POLLHUP) != 0)
        return Readiness::Gone;
    return Readiness::Nothing;
}
} // namespace

QtSerialIo::QtSerialIo()
    : m_port(std::make_unique<QSerialPort>())
{
    QObject::connect(m_port.get(), &QSerialPort::readyRead, m_port.get(), [this] { reportInput(); });
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) { portError(int(error)); });
}

QtSerialIo::~QtSerialIo() = default;

bool QtSerialIo::open(const QString &device)
{
    if (m_port->isOpen() || device.isEmpty())
        return false;
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    const bool configured = m_port->setBaudRate(QSerialPort::Baud115200) && m_port->setDataBits(QSerialPort::Data8)
                            && m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop);
    if (!configured) {
        m_port->close();
        return false;
    }
    return true;
}

bool QtSerialIo::close()
{
    if (!m_port->isOpen())
        return false;
    m_port->close();
    return !m_port->isOpen();
}

bool QtSerialIo::isOpen() const
{
    return m_port->isOpen();
}

bool QtSerialIo::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    // The port takes what arrives on every pass of the event loop, so stale bytes show in its
    // own buffer; clearing it discards the driver's queue too. A device that went away fails
    // the write below.
    if (m_port->bytesAvailable() > 0)
        m_port->clear(QSerialPort::Input);
    // Straight to the descriptor: the port's own write queue would wait for its event loop.
    const int fd = int(m_port->handle());
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kWriteFlushMs) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                break;
        } else {
            break;
        }
    }
    if (done == bytes.size())
        return true;
    closeGone(); // the device takes no bytes: it cannot be used again
    return false;
}

SerialIo::ReadStatus QtSerialIo::takeInput(QByteArray &buffer)
{
    if (!m_port->isOpen())
        return ReadStatus::Failed;
    if (m_port->bytesAvailable() == 0)
        return ReadStatus::Nothing;
    buffer.append(m_port->readAll());
    return ReadStatus::Data;
}

// A device that went away (unplugged, its peer closed) is closed at once: its hung-up
// descriptor would report an error on every pass of the loop. A read that found nothing, after
// the input was discarded under a pending notification, leaves the port as it is.
void QtSerialIo::portError(int error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    if (error == QSerialPort::ReadError && m_port->isOpen()
        && ReadinessNow(int(m_port->handle())) != Readiness::Gone) {
        m_port->clearError();
        return;
    }
    closeGone();
}

void QtSerialIo::closeGone()
{
    if (!m_port->isOpen())
        return;
    m_port->close();
    reportGone();
}

} // namespace halvex
