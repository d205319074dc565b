#include "instrument/QtSerialIo.h"

#include <QSerialPort>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace halvex {
namespace {
constexpr int kWriteFlushMs = 1000; // a command is a few bytes: the device takes it at once

// What one wait on the device's descriptor found.
enum class Readiness { Readable, TimedOut, Gone };

// Waits for input on the descriptor. A hang-up or an error condition means the device went away
// (unplugged, its peer closed): such a descriptor stays "ready" for ever, so waiting on it
// through the port's own loop would spin until the deadline.
Readiness waitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0 || (p.revents & (POLLERR | POLLNVAL)) != 0)
        return Readiness::Gone;
    if ((p.revents & POLLIN) != 0)
        return Readiness::Readable; // what arrived before a hang-up is still delivered
    if ((p.revents & POLLHUP) != 0)
        return Readiness::Gone;
    return Readiness::TimedOut;
}
} // namespace

QtSerialIo::QtSerialIo()
    : m_port(std::make_unique<QSerialPort>())
{
    // Between exchanges the port also reads in the event loop; a device that goes away then is
    // closed at once, or its hung-up descriptor would report an error on every pass of the loop.
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) {
                         if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                             closeGone();
                     });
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
    const Readiness pending = waitReadable(int(m_port->handle()), 0);
    if (pending == Readiness::Gone) {
        closeGone();
        return false;
    }
    if (pending == Readiness::Readable || m_port->bytesAvailable() > 0)
        m_port->clear(QSerialPort::Input); // stale bytes: driver queue and our own read buffer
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

SerialIo::ReadStatus QtSerialIo::read(QByteArray &buffer, const QDeadlineTimer &deadline)
{
    while (m_port->isOpen() && m_port->bytesAvailable() == 0) {
        const qint64 remaining = deadline.remainingTime(); // 0: what is there already
        const int waitMs = remaining < 0 ? -1 : int(qMin<qint64>(remaining, std::numeric_limits<int>::max()));
        switch (waitReadable(int(m_port->handle()), waitMs)) {
        case Readiness::Gone:
            closeGone();
            return ReadStatus::Failed;
        case Readiness::TimedOut:
            return ReadStatus::TimedOut;
        case Readiness::Readable:
            return readDescriptor(buffer);
        }
    }
    if (!m_port->isOpen())
        return ReadStatus::Failed;
    buffer.append(m_port->readAll()); // what the port's event loop took in first
    return ReadStatus::Data;
}

// Takes what the descriptor holds without going through the port's buffer; end of file or an
// error other than "nothing there" means the device went away.
SerialIo::ReadStatus QtSerialIo::readDescriptor(QByteArray &buffer)
{
    char bytes[4096];
    ssize_t n = 0;
    do {
        n = ::read(int(m_port->handle()), bytes, sizeof bytes);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        buffer.append(bytes, qsizetype(n));
        return ReadStatus::Data;
    }
    if (n < 0 && errno == EAGAIN)
        return ReadStatus::Data; // woken without bytes: the caller waits again
    closeGone();
    return ReadStatus::Failed;
}

void QtSerialIo::closeGone()
{
    if (!m_port->isOpen())
        return;
    m_port->close();
    reportGone();
}

} // namespace halvex
