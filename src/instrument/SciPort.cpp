#include "instrument/SciPort.h"

#include "instrument/AnswerFields.h"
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
        m_deviceFailed = true;
        endExchange(false);
        if (m_lostHook)
            m_lostHook();
    });
    m_io->setInputHandler([this] { takeInput(); });
    m_exchangeTimer.setSingleShot(true);
    m_exchangeTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_exchangeTimer, &QTimer::timeout, &m_exchangeTimer, [this] { takeInput(); });
    m_deliveryTimer.setSingleShot(true);
    m_deliveryTimer.setInterval(0);
    QObject::connect(&m_deliveryTimer, &QTimer::timeout, &m_deliveryTimer, [this] { deliverReplies(); });
}

SciPort::~SciPort()
{
    m_transaction.reset(); // a caller that is gone hears nothing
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
    endExchange(false);
    return m_io->close();
}

bool SciPort::SciSendReceive(const QString &command, QString &reply, int32_t timeoutMs)
{
    if (!m_open || m_exchange || !beginExchange(command, timeoutMs))
        return false;
    waitUntil([this] { return !m_exchange; });
    if (!m_deviceFailed)
        setLatin1(reply, m_received);
    return m_exchangeOk;
}

// Sends the command and arms the deadline; the reply is taken as it arrives (takeInput).
bool SciPort::beginExchange(const QString &command, int32_t timeoutMs)
{
    setCommandLine(m_sent, command);
    if (!m_io->write(m_sent)) {
        noteFailure();
        return false;
    }
    Exchange exchange;
    exchange.ownWaitMs = std::clamp<int32_t>(timeoutMs, 0, m_longestReplyWaitMs);
    m_lastReplyWaitMs = exchange.ownWaitMs;
    // Replies still owed from before the port was last opened come before this one's.
    exchange.drain = m_owedReplies > 0 && !m_exchangedSinceOpen;
    exchange.deadline = QDeadlineTimer(exchange.ownWaitMs + (exchange.drain ? int64_t(kOwedReplyWaitMs) : 0),
                                       Qt::PreciseTimer);
    exchange.waitingMark = QDeadlineTimer(kUiSliceMs, Qt::PreciseTimer);
    m_exchangedSinceOpen = true;
    m_received.resize(0);
    m_exchangeOk = false;
    m_aborted = false;
    m_deviceFailed = false;
    m_exchange = exchange;
    armExchangeTimer();
    return true;
}

bool SciPort::backgroundExchanging() const
{
    return m_transaction && m_transaction->callsBack && m_exchange;
}

bool SciPort::callerNotToldOfWait() const
{
    return m_transaction && !m_transaction->callsBack && !m_transaction->waited;
}

// One timer serves the deadline and, for a caller that waits, the moment the UI hook hears that
// it waits.
void SciPort::armExchangeTimer()
{
    qint64 next = m_exchange->deadline.remainingTime();
    if (callerNotToldOfWait())
        next = std::min(next, m_exchange->waitingMark.remainingTime());
    m_exchangeTimer.start(int(std::min<qint64>(next, INT32_MAX)));
}

// Takes what has arrived: a reply that ends with the prompt ends the exchange, as do a failing
// device, a reply beyond kMaxReplyBytes and the deadline (what arrived before it still counts).
// An exchange given no time at all fails with nothing taken, however soon the reply came.
void SciPort::takeInput()
{
    if (m_exchange && m_exchange->ownWaitMs == 0 && !m_exchange->drain) {
        endExchange(false);
        return;
    }
    while (m_exchange) {
        const SerialIo::ReadStatus status = m_io->takeInput(m_received);
        if (!m_exchange)
            return; // the device went away meanwhile
        if (status == SerialIo::ReadStatus::Failed) {
            m_deviceFailed = true;
            noteFailure();
            endExchange(false);
            return;
        }
        if (status == SerialIo::ReadStatus::Nothing)
            break;
        if (dropOwedReplies()) {
            // The device works through what it owes: this exchange's own wait starts again.
            m_exchange->deadline.setRemainingTime(
                m_exchange->ownWaitMs + (m_exchange->drain && m_owedReplies > 0 ? int64_t(kOwedReplyWaitMs) : 0),
                Qt::PreciseTimer);
        }
        if (m_received.endsWith('>')) {
            endExchange(true);
            return;
        }
        if (m_received.size() > kMaxReplyBytes) {
            endExchange(false);
            return;
        }
    }
    if (!m_exchange)
        return;
    if (m_exchange->deadline.hasExpired()) {
        endExchange(false);
        return;
    }
    if (callerNotToldOfWait() && m_exchange->waitingMark.hasExpired()) {
        m_transaction->waited = true;
        runUiHook(UiPhase::Waiting);
    }
    armExchangeTimer();
}

void SciPort::endExchange(bool ok)
{
    if (!m_exchange)
        return;
    m_exchange.reset();
    m_exchangeTimer.stop();
    m_exchangeOk = ok;
    if (!ok && m_open && m_received.indexOf('>') < 0)
        noteOwedReply();
    if (m_transaction)
        endTransaction();
    wakeWaiters();
}

void SciPort::waitUntil(const std::function<bool()> &done)
{
    if (done())
        return;
    QEventLoop loop;
    m_waiters.push_back(&loop);
    while (!done()) {
        // An application that is ending runs no new loop: its events are still taken.
        if (loop.exec() < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_waiters.erase(std::find(m_waiters.begin(), m_waiters.end(), &loop));
    tellWhenFree();
}

void SciPort::tellWhenFree() const
{
    if (isFree() && m_freeHook)
        m_freeHook();
}

void SciPort::wakeWaiters()
{
    for (QEventLoop *loop : m_waiters)
        loop->quit();
}

void SciPort::abortExchange()
{
    if (!m_exchange)
        return;
    m_aborted = true;
    endExchange(false);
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
    // The exchange of a transaction that calls back is waited for. One whose caller waits in its
    // own loop (or still waits for the lock) lies below this call: this one cannot come first
    // and fails.
    while (busy() || m_exchange) {
        if (!backgroundExchanging())
            return false;
        waitUntil([this] { return !busy() && !m_exchange; });
    }
    std::optional<Reply> result;
    Transaction transaction;
    transaction.finished = [this, &result, &reply](const Reply &r) {
        result = r;
        if (!m_deviceFailed) // a device that failed leaves the reply as it was
            reply = r.text;
    };
    if (!beginTransaction(command, timeoutSeconds, std::move(transaction)))
        return false;
    waitUntil([&result] { return result.has_value(); });
    return result->ok;
}

bool SciPort::SciBeginTransact(const QString &command, int32_t timeoutSeconds, QObject *context, Finished finished)
{
    if (busy() || m_exchange)
        return false;
    Transaction transaction;
    transaction.callsBack = true;
    transaction.context = context;
    transaction.finished = std::move(finished);
    return beginTransaction(command, timeoutSeconds, std::move(transaction));
}

// The UI hook, the lock and the exchange; false (with the hook run on both sides) when the lock
// stays taken or the command cannot be written.
bool SciPort::beginTransaction(const QString &command, int32_t timeoutSeconds, Transaction transaction)
{
    ++m_transactions;
    transaction.command = command;
    transaction.lock = takeLock();
    m_transaction = std::move(transaction);
    runUiHook(UiPhase::Before);
    const int64_t ms = std::clamp<int64_t>(int64_t(timeoutSeconds) * 1000, 0, INT32_MAX);
    if (m_transaction->lock->acquire(m_lockWaitMs)) {
        if (beginExchange(command, int32_t(ms)))
            return true;
        m_transaction->lock->release();
    }
    m_idleLocks.push_back(std::move(m_transaction->lock));
    m_transaction.reset();
    --m_transactions;
    runUiHook(UiPhase::After);
    tellWhenFree();
    wakeWaiters();
    return false;
}

// Ends the transaction of the exchange that just ended: the lock is released, the hook runs,
// and the caller hears the end (on the next pass of the event loop when it does not wait).
void SciPort::endTransaction()
{
    Transaction transaction = std::move(*m_transaction);
    m_transaction.reset();
    Reply reply;
    setLatin1(reply.text, m_received);
    const bool echoed = m_exchangeOk && reply.text.startsWith(transaction.command, Qt::CaseSensitive);
    reply.refused = echoed && RefusesCommand(reply.text, transaction.command);
    reply.ok = echoed && !reply.refused;
    reply.aborted = m_aborted;
    transaction.lock->release();
    m_idleLocks.push_back(std::move(transaction.lock));
    --m_transactions;
    runUiHook(transaction.waited ? UiPhase::AfterWait : UiPhase::After);
    tellWhenFree();
    if (!transaction.callsBack) {
        transaction.finished(reply);
    } else if (transaction.context) {
        m_deliveries.push_back({transaction.context, std::move(transaction.finished), std::move(reply)});
        m_deliveryTimer.start();
    }
}

void SciPort::deliverReplies()
{
    std::vector<Delivery> due;
    due.swap(m_deliveries); // a caller told here may begin the next transaction
    for (const Delivery &delivery : due)
        if (delivery.context)
            delivery.finished(delivery.reply);
}

void SciPort::waitForBackgroundExchange()
{
    waitUntil([this] { return !backgroundExchanging(); });
}

// The pause belongs to the caller's action: its loop counts as a caller that waits, so work
// that waits for the port does not start inside it.
void SciPort::SciDelay(int32_t ms)
{
    if (ms <= 0)
        return;
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(ulong(ms));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // repeats: a wake that finds the time not yet passed comes again
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &wake, [this] { wakeWaiters(); });
    wake.start(ms);
    waitUntil([&clock, ms] { return clock.elapsed() >= ms; });
}

// A device that went away is closed by the I/O layer; from then on every exchange fails at once.
void SciPort::noteFailure()
{
    if (!m_io->isOpen())
        m_open = false;
}

void SciPort::runUiHook(UiPhase phase) const
{
    if (m_uiHook)
        m_uiHook(phase);
}

} // namespace halvex
