#include "instrument/QtSerialIo.h"

#include <QSerialPort>

#include <limits>

namespace halvex {
namespace {
constexpr int kWriteFlushMs = 1000; // a command is a few bytes: the device takes it at once
}

QtSerialIo::QtSerialIo()
    : m_port(std::make_unique<QSerialPort>())
{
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

bool QtSerialIo::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    m_port->clear(QSerialPort::Input); // driver queue and our own read buffer
    if (m_port->write(bytes) != bytes.size())
        return false;
    // QSerialPort queues writes for its event loop; push them out now.
    if (m_port->bytesToWrite() > 0 && !m_port->waitForBytesWritten(kWriteFlushMs))
        return false;
    return true;
}

SerialIo::ReadStatus QtSerialIo::read(QByteArray &buffer, const QDeadlineTimer &deadline)
{
    if (!m_port->isOpen())
        return ReadStatus::Failed;
    if (m_port->bytesAvailable() == 0) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return ReadStatus::TimedOut;
        if (!m_port->waitForReadyRead(int(qMin<qint64>(remaining, std::numeric_limits<int>::max())))) {
            if (m_port->error() == QSerialPort::TimeoutError) {
                m_port->clearError();
                return ReadStatus::TimedOut;
            }
            return ReadStatus::Failed;
        }
    }
    buffer.append(m_port->readAll());
    return ReadStatus::Data;
}

} // namespace halvex
