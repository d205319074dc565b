#include "instrument/SciPort.h"

#include "instrument/QtSerialIo.h"
#include "instrument/SerialIo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace halvex {
namespace {

// Sets `bytes` to the command's Latin-1 bytes and CR (a character outside Latin-1 goes out as
// '?'), reusing the array's room from the exchange before.
void setCommandLine(QByteArray &bytes, const QString &command)
{
    bytes.resize(command.size() + 1);
    char *out = bytes.data();
    for (const QChar c : command)
        *out++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
    *out = '\r';
}

// Sets `text` to the Latin-1 bytes, reusing its room when no one else shares it.
void setLatin1(QString &text, const QByteArray &bytes)
{
    text.resize(0);
    text.append(QLatin1String(bytes.constData(), bytes.size()));
}

} // namespace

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
    m_openDevice = device;
    m_exchangedSinceOpen = false;
    if (device != m_owedDevice)
        m_owedReplies = 0;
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
    if (!m_open || m_exchanging)
        return false;
    setCommandLine(m_sent, command);
    if (!m_io->write(m_sent)) {
        noteFailure();
        return false;
    }
    const QDeadlineTimer start = QDeadlineTimer::current(Qt::PreciseTimer); // one clock reading for both
    const int32_t ownWaitMs = std::clamp<int32_t>(timeoutMs, 0, m_longestReplyWaitMs);
    // Replies still owed from before the port was last opened come before this one's.
    const bool drain = m_owedReplies > 0 && !m_exchangedSinceOpen;
    QDeadlineTimer deadline = start + ownWaitMs + (drain ? kOwedReplyWaitMs : 0);
    m_exchangedSinceOpen = true;
    QDeadlineTimer nextUi = start + kUiSliceMs;
    m_received.resize(0);
    m_abortRequested = false;
    m_aborted = false;
    const QScopedValueRollback exchanging(m_exchanging, true);
    const auto fail = [&] {
        setLatin1(reply, m_received);
        if (m_open && m_received.indexOf('>') < 0)
            noteOwedReply();
        return false;
    };
    bool afterUi = false; // the UI hook ran last: what came meanwhile is still taken once
    for (;;) {
        if ((deadline.hasExpired() && !afterUi) || m_received.size() > kMaxReplyBytes)
            return fail();
        afterUi = false;
        // The wait is cut into slices when the user interface runs in between.
        const QDeadlineTimer wait = m_uiHook && nextUi.deadlineNSecs() < deadline.deadlineNSecs() ? nextUi : deadline;
        const SerialIo::ReadStatus status = m_io->read(m_received, wait);
        if (status == SerialIo::ReadStatus::Failed) {
            noteFailure();
            return false;
        }
        if (status == SerialIo::ReadStatus::Data) {
            if (dropOwedReplies()) {
                // The device works through what it owes: this exchange's own wait starts again.
                deadline.setRemainingTime(ownWaitMs + (drain && m_owedReplies > 0 ? kOwedReplyWaitMs : 0),
                                          Qt::PreciseTimer);
            }
            if (m_received.endsWith('>')) {
                setLatin1(reply, m_received);
                return true;
            }
        }
        if (nextUi.hasExpired() && !deadline.hasExpired() && m_uiHook) {
            m_waited = true;
            runUiHook(UiPhase::Waiting);
            if (m_abortRequested) {
                m_abortRequested = false;
                m_aborted = true;
                return fail();
            }
            afterUi = true;
            nextUi.setRemainingTime(kUiSliceMs, Qt::PreciseTimer);
        }
        if (status == SerialIo::ReadStatus::TimedOut && deadline.hasExpired() && !afterUi)
            return fail();
    }
}

void SciPort::abortExchange()
{
    if (m_exchanging)
        m_abortRequested = true;
}

// Owed replies come first, as the device answers in order; a reply that begins with this
// command's own echo is this command's (the device never answered the ones before it).
bool SciPort::dropOwedReplies()
{
    bool dropped = false;
    const qsizetype echo = m_sent.size() - 1; // without its CR
    while (m_owedReplies > 0) {
        const qsizetype end = m_received.indexOf('>');
        if (end < 0)
            break;
        const bool own = m_received.size() > echo && m_received.startsWith(QByteArrayView(m_sent.constData(), echo))
                         && QByteArrayView("\r\n>").contains(m_received.at(echo));
        if (own) {
            m_owedReplies = 0;
            break;
        }
        m_received.remove(0, end + 1);
        --m_owedReplies;
        dropped = true;
    }
    return dropped;
}

void SciPort::noteOwedReply()
{
    if (m_owedDevice != m_openDevice)
        m_owedReplies = 0;
    m_owedDevice = m_openDevice;
    ++m_owedReplies;
}

std::unique_ptr<SciLock> SciPort::takeLock()
{
    if (m_idleLocks.empty())
        return std::make_unique<SciLock>(m_lockPath);
    std::unique_ptr<SciLock> lock = std::move(m_idleLocks.back());
    m_idleLocks.pop_back();
    return lock;
}

bool SciPort::SciTransact(const QString &command, QString &reply, int32_t timeoutSeconds)
{
    if (m_exchanging)
        return false; // started from the UI hook while an exchange of this port waits
    const QScopedValueRollback running(m_transactions, m_transactions + 1);
    m_aborted = false;
    runUiHook(UiPhase::Before);
    m_waited = false;
    bool ok = false;
    {
        std::unique_ptr<SciLock> lock = takeLock();
        if (lock->acquire(m_lockWaitMs)) {
            const int64_t ms = std::clamp<int64_t>(int64_t(timeoutSeconds) * 1000, 0, INT32_MAX);
            ok = SciSendReceive(command, reply, int32_t(ms)) && reply.startsWith(command, Qt::CaseSensitive);
            lock->release();
        }
        m_idleLocks.push_back(std::move(lock));
    }
    runUiHook(m_waited ? UiPhase::AfterWait : UiPhase::After);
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

void ProcessTransactionEvents(SciPort::UiPhase phase)
{
    const bool waiting = phase == SciPort::UiPhase::Waiting || phase == SciPort::UiPhase::AfterWait;
    QCoreApplication::processEvents(waiting ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void SciPort::runUiHook(UiPhase phase) const
{
    if (m_uiHook)
        m_uiHook(phase);
}

} // namespace halvex
