#include "instrument/SciPort.h"

#include "instrument/QtSerialIo.h"
#include "instrument/SerialIo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace halvex {

SciPort::SciPort(std::unique_ptr<SerialIo> io, QStringList devices, QString lockPath)
    : m_io(io ? std::move(io) : std::make_unique<QtSerialIo>())
    , m_devices(std::move(devices))
    , m_lockPath(std::move(lockPath))
{
    m_io->setGoneHandler([this] {
        m_open = false;
        if (m_lostHook)
            m_lostHook();
    });
}

SciPort::~SciPort()
{
    if (m_open)
        (void)m_io->close();
}

bool SciPort::SciOpenPort(int16_t port)
{
    if (m_open)
        return false;
    const QString device = SerialDeviceForPort(m_devices, port);
    if (device.isEmpty() || !m_io->open(device))
        return false;
    m_open = true;
    return true;
}

bool SciPort::SciClosePort()
{
    if (!m_open)
        return false;
    m_open = false;
    return m_io->close();
}

bool SciPort::SciSendReceive(const QString &command, QString &reply, int32_t timeoutMs)
{
    if (!m_open)
        return false;
    if (!m_io->write(command.toLatin1() + '\r')) {
        noteFailure();
        return false;
    }
    const QDeadlineTimer deadline(std::max<int32_t>(timeoutMs, 0), Qt::PreciseTimer);
    QByteArray received;
    for (;;) {
        if (deadline.hasExpired() || received.size() > kMaxReplyBytes) {
            reply = QString::fromLatin1(received);
            return false;
        }
        switch (m_io->read(received, deadline)) {
        case SerialIo::ReadStatus::Failed:
            noteFailure();
            return false;
        case SerialIo::ReadStatus::TimedOut:
            reply = QString::fromLatin1(received);
            return false;
        case SerialIo::ReadStatus::Data:
            if (received.endsWith('>')) {
                reply = QString::fromLatin1(received);
                return true;
            }
            break;
        }
    }
}

bool SciPort::SciTransact(const QString &command, QString &reply, int32_t timeoutSeconds)
{
    runUiHook();
    bool ok = false;
    {
        SciLock lock(m_lockPath);
        if (lock.acquire(m_lockWaitMs)) {
            const int64_t ms = std::clamp<int64_t>(int64_t(timeoutSeconds) * 1000, 0, INT32_MAX);
            ok = SciSendReceive(command, reply, int32_t(ms)) && reply.startsWith(command, Qt::CaseSensitive);
        }
    }
    runUiHook();
    return ok;
}

void SciPort::SciDelay(int32_t ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const int remaining = int(ms - clock.elapsed());
        if (QCoreApplication::instance() == nullptr) {
            QThread::msleep(ulong(remaining));
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(remaining, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A device that went away is closed by the I/O layer; from then on every exchange fails at once.
void SciPort::noteFailure()
{
    if (!m_io->isOpen())
        m_open = false;
}

void SciPort::runUiHook() const
{
    if (m_uiHook)
        m_uiHook();
}

} // namespace halvex
