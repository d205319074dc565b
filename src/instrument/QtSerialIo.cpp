#include "instrument/QtSerialIo.h"

#include <QSerialPort>

#include <poll.h>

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
    if (waitReadable(int(m_port->handle()), 0) == Readiness::Gone) {
        closeGone();
        return false;
    }
    m_port->clear(QSerialPort::Input); // driver queue and our own read buffer
    // QSerialPort queues writes for its event loop; push them out now.
    const bool written = m_port->write(bytes) == bytes.size()
                         && (m_port->bytesToWrite() == 0 || m_port->waitForBytesWritten(kWriteFlushMs));
    if (!written)
        closeIfGone();
    return written;
}

SerialIo::ReadStatus QtSerialIo::read(QByteArray &buffer, const QDeadlineTimer &deadline)
{
    while (m_port->isOpen() && m_port->bytesAvailable() == 0) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return ReadStatus::TimedOut;
        const int waitMs = remaining < 0 ? -1 : int(qMin<qint64>(remaining, std::numeric_limits<int>::max()));
        switch (waitReadable(int(m_port->handle()), waitMs)) {
        case Readiness::Gone:
            closeGone();
            return ReadStatus::Failed;
        case Readiness::TimedOut:
            return ReadStatus::TimedOut;
        case Readiness::Readable:
            // The bytes are there: the port takes them into its buffer without waiting.
            if (!m_port->waitForReadyRead(0))
                closeIfGone();
            break;
        }
    }
    if (!m_port->isOpen())
        return ReadStatus::Failed;
    buffer.append(m_port->readAll());
    return ReadStatus::Data;
}

// A failed write or read that the port reports as an error other than a time-out leaves a
// device that cannot be used again: close it, dropping whatever is still queued for it.
void QtSerialIo::closeIfGone()
{
    const QSerialPort::SerialPortError error = m_port->error();
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        m_port->clearError();
    else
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
