#pragma once

#include "instrument/SciLock.h"
#include "instrument/SerialIo.h"
#include "instrument/SerialPorts.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;

namespace halvex {

// The serial transaction layer: the only code that talks to the instrument's port. One
// command/answer exchange at a time, serialised across processes by SciLock. Owned by the
// main window and handed to whoever sends commands.
//
// An exchange waits on the event loop: the port's input, its deadline or an abort end it, and
// every event (painting, input, timers) goes on meanwhile. A transaction either returns its
// reply when it is whole (SciTransact, which waits in a local event loop) or hands it to a
// callback from the event loop (SciBeginTransact, for the steps that must never hold a caller).
class SciPort {
public:
    // Longest wait for another process's transaction (the slowest command takes 180 s).
    static constexpr int kDefaultLockWaitMs = 190'000;
    // Longest reply taken (bytes): far above the longest answer, 200 energy readings. A device
    // that streams without a prompt fails the exchange here rather than at its deadline.
    static constexpr int kMaxReplyBytes = 64 * 1024;
    // How long a waiting transaction runs before the UI hook hears that it waits (ms).
    static constexpr int kUiSliceMs = 40;
    // The first exchange on a device that still owes replies from before it was closed waits this
    // much longer (ms) for each of them: the instrument answers its commands in order, so they
    // come first.
    static constexpr int kOwedReplyWaitMs = 8000;

    // When the UI hook runs: as a transaction begins (before it takes the lock), once a waiting
    // transaction has waited kUiSliceMs, and after it released the lock (AfterWait when it had
    // waited that long). The hook must not wait itself.
    enum class UiPhase { Before, Waiting, After, AfterWait };
    // How a transaction ended: whether it succeeded, whether abortExchange ended it, whether the
    // instrument refused the command (it answered, so it is there), the reply (what came of it
    // when it failed).
    struct Reply {
        bool ok = false;
        bool aborted = false;
        bool refused = false;
        QString text;
    };
    using Finished = std::function<void(const Reply &)>;

    // `io` null: a QSerialPort. `devices`: the device path of each port number (1 = first).
    explicit SciPort(std::unique_ptr<SerialIo> io = nullptr, QStringList devices = SerialDeviceList(),
                     QString lockPath = SciLock::DefaultPath());
    SciPort(const SciPort &) = delete;
    SciPort &operator=(const SciPort &) = delete;
    ~SciPort();

    // Lets the user interface follow transactions (see UiPhase); default none.
    void setUiHook(std::function<void(UiPhase)> hook) { m_uiHook = std::move(hook); }
    // Runs when the open port's device goes away, during an exchange or between exchanges.
    void setLostHook(std::function<void()> hook) { m_lostHook = std::move(hook); }
    // Bound on the wait for another process's transaction (ms).
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }
    // Bound on every exchange's wait for the reply (ms), below the commands' own time-outs.
    void setLongestReplyWaitMs(int ms) { m_longestReplyWaitMs = ms; }
    // True while an exchange waits for the device.
    [[nodiscard]] bool exchanging() const { return m_exchange.has_value(); }
    // True while a transaction runs, from its first UI hook to its last.
    [[nodiscard]] bool busy() const { return m_transactions > 0; }
    // True while a caller waits for an exchange, or in SciDelay, in its own loop: whatever the
    // loop runs meanwhile runs inside that caller's action.
    [[nodiscard]] bool callerWaits() const { return !m_waiters.empty(); }
    // True when no transaction runs and no caller's loop is still unwinding: instrument work
    // may start.
    [[nodiscard]] bool isFree() const { return !busy() && !callerWaits(); }
    // Runs whenever the port becomes free (see isFree).
    void setFreeHook(std::function<void()> hook) { m_freeHook = std::move(hook); }
    // Ends the exchange that waits at once: it fails, and the reply the device still owes it is
    // kept from the next exchange, as is the reply of an exchange that ran out of time.
    void abortExchange();
    // Whether the last transaction failed because abortExchange ended it.
    [[nodiscard]] bool aborted() const { return m_aborted; }
    // The wait for the reply that the last exchange allowed (ms).
    [[nodiscard]] int32_t lastReplyWaitMs() const { return m_lastReplyWaitMs; }
    [[nodiscard]] const QString &lockPath() const { return m_lockPath; }
    // Device path of each port number (index 0 = port 1).
    [[nodiscard]] const QStringList &devices() const { return m_devices; }

    // Opens port number `port` (1 = first device) at 115200 8N1; false if missing, unopenable or a port is already open.
    [[nodiscard]] bool SciOpenPort(int16_t port);
    // Closes the port; false when it was not open or closing failed.
    [[nodiscard]] bool SciClosePort();
    // True while a port is open; false again once the device went away under an exchange.
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Raw exchange: command + CR out, reply collected until it ends with ">" (true) or time-out or
    // kMaxReplyBytes (false, partial reply). Waits in a local event loop.
    [[nodiscard]] bool SciSendReceive(const QString &command, QString &reply, int32_t timeoutMs);
    // Full transaction: UI hook, lock, exchange, echo check (reply starts with `command`), unlock,
    // UI hook; waits in a local event loop. An answer that refuses the command (RefusesCommand)
    // fails it: the instrument did not carry it out. A transaction begun by SciBeginTransact is
    // waited for first; one started while another waits in its own loop fails at once.
    [[nodiscard]] bool SciTransact(const QString &command, QString &reply, int32_t timeoutSeconds);
    // The same transaction without waiting: false when the port is busy or the lock or the
    // write failed (nothing runs then). Otherwise `finished` runs from the event loop once the
    // transaction has ended, unless `context` has been destroyed by then.
    [[nodiscard]] bool SciBeginTransact(const QString &command, int32_t timeoutSeconds, QObject *context,
                                        Finished finished);
    // Waits in a local event loop until the exchange of a transaction begun by SciBeginTransact
    // has ended; returns at once when none runs.
    void waitForBackgroundExchange();
    // Waits `ms` milliseconds in a local event loop, so the user interface keeps running; the
    // caller counts as waiting meanwhile (see callerWaits).
    void SciDelay(int32_t ms);

private:
    struct Exchange {
        QDeadlineTimer deadline;
        QDeadlineTimer waitingMark; // a caller that still waits then hears that it waits
        int32_t ownWaitMs = 0;
        bool drain = false; // replies owed from before the port was opened come first
    };
    struct Transaction {
        QString command;
        std::unique_ptr<SciLock> lock;
        bool waited = false;  // the UI hook heard that it waits
        bool callsBack = false; // begun by SciBeginTransact: its end is told to `context` later
        QPointer<QObject> context;
        Finished finished;
    };
    // The end of a transaction begun by SciBeginTransact, not yet told to its caller.
    struct Delivery {
        QPointer<QObject> context;
        Finished finished;
        Reply reply;
    };

    void noteFailure();
    void runUiHook(UiPhase phase) const;
    [[nodiscard]] bool beginExchange(const QString &command, int32_t timeoutMs);
    void takeInput();
    void armExchangeTimer();
    // The exchange of a transaction begun by SciBeginTransact runs.
    [[nodiscard]] bool backgroundExchanging() const;
    // The caller of the running transaction waits for it and has not yet heard that it waits.
    [[nodiscard]] bool callerNotToldOfWait() const;
    void endExchange(bool ok);
    [[nodiscard]] bool beginTransaction(const QString &command, int32_t timeoutSeconds, Transaction transaction);
    void endTransaction();
    void deliverReplies();
    // Runs a local event loop until `done` holds; every change of the port's state wakes it.
    void waitUntil(const std::function<bool()> &done);
    void wakeWaiters();
    void tellWhenFree() const;
    // Drops the replies that exchanges which ended without them are owed, each once it is whole
    // in front of this one's; true when one was dropped.
    bool dropOwedReplies();
    // An exchange ended without its reply: the device still owes it.
    void noteOwedReply();
    [[nodiscard]] std::unique_ptr<SciLock> takeLock();

    std::unique_ptr<SerialIo> m_io;
    QStringList m_devices;
    QString m_lockPath;
    std::function<void(UiPhase)> m_uiHook;
    std::function<void()> m_lostHook;
    std::function<void()> m_freeHook;
    // Locks kept with their files open between transactions.
    std::vector<std::unique_ptr<SciLock>> m_idleLocks;
    int m_lockWaitMs = kDefaultLockWaitMs;
    int m_longestReplyWaitMs = INT32_MAX;
    int32_t m_lastReplyWaitMs = 0;
    bool m_open = false;
    std::optional<Exchange> m_exchange;     // the exchange that waits for the device
    std::optional<Transaction> m_transaction; // the transaction it belongs to, if any
    bool m_exchangeOk = false;
    bool m_aborted = false;
    bool m_deviceFailed = false; // the exchange ended because the device failed
    int m_owedReplies = 0;    // replies of aborted or timed-out exchanges that may still come
    QString m_owedDevice;     // the device that owes them
    QString m_openDevice;
    bool m_exchangedSinceOpen = false;
    int m_transactions = 0;   // 1 while a transaction runs
    QTimer m_exchangeTimer; // the deadline, or the moment a waiting caller hears that it waits
    std::vector<QEventLoop *> m_waiters;
    std::vector<Delivery> m_deliveries;
    // Tells them on the event loop's next pass: a zero-interval timer, which needs no wake-up of
    // the loop that a posted event would.
    QTimer m_deliveryTimer;
    // The exchange's bytes out and in, kept so that their room serves the next exchange.
    QByteArray m_sent;
    QByteArray m_received;
};

} // namespace halvex
