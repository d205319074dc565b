#pragma once

#include "instrument/SciLock.h"
#include "instrument/SerialIo.h"
#include "instrument/SerialPorts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace halvex {

// The serial transaction layer: the only code that talks to the instrument's port. One
// command/answer exchange at a time, serialised across processes by SciLock. Owned by the
// main window and handed to whoever sends commands.
class SciPort {
public:
    // Longest wait for another process's transaction (the slowest command takes 180 s).
    static constexpr int kDefaultLockWaitMs = 190'000;
    // Longest reply taken (bytes): far above the longest answer, 200 energy readings. A device
    // that streams without a prompt fails the exchange here rather than at its deadline.
    static constexpr int kMaxReplyBytes = 64 * 1024;
    // Longest stretch (ms) an exchange waits for the device without running the UI hook.
    static constexpr int kUiSliceMs = 40;
    // The first exchange on a device that still owes replies from before it was closed waits this
    // much longer (ms) for each of them: the instrument answers its commands in order, so they
    // come first.
    static constexpr int kOwedReplyWaitMs = 8000;

    // When the UI hook runs: before a transaction takes the lock, every kUiSliceMs while its
    // exchange waits for the device, and after it released the lock (AfterWait when the hook
    // ran while it waited).
    enum class UiPhase { Before, Waiting, After, AfterWait };

    // `io` null: a QSerialPort. `devices`: the device path of each port number (1 = first).
    explicit SciPort(std::unique_ptr<SerialIo> io = nullptr, QStringList devices = SerialDeviceList(),
                     QString lockPath = SciLock::DefaultPath());
    SciPort(const SciPort &) = delete;
    SciPort &operator=(const SciPort &) = delete;
    ~SciPort();

    // Lets the user interface run during transactions (see UiPhase); default none. While the
    // exchange waits, a transaction of this port started from the hook fails at once.
    void setUiHook(std::function<void(UiPhase)> hook) { m_uiHook = std::move(hook); }
    // Runs when the open port's device goes away, during an exchange or between exchanges.
    void setLostHook(std::function<void()> hook) { m_lostHook = std::move(hook); }
    // Bound on the wait for another process's transaction (ms).
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }
    // Bound on every exchange's wait for the reply (ms), below the commands' own time-outs.
    void setLongestReplyWaitMs(int ms) { m_longestReplyWaitMs = ms; }
    // True while an exchange waits for the device.
    [[nodiscard]] bool exchanging() const { return m_exchanging; }
    // True while a transaction runs, from its first UI hook to its last.
    [[nodiscard]] bool busy() const { return m_transactions > 0; }
    // Ends the exchange that waits (called from the UI hook): it fails at once, and the reply
    // the device still owes it is kept from the next exchange, as is the reply of an exchange
    // that ran out of time.
    void abortExchange();
    // Whether the last transaction failed because abortExchange ended it.
    [[nodiscard]] bool aborted() const { return m_aborted; }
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
    // kMaxReplyBytes (false, partial reply).
    [[nodiscard]] bool SciSendReceive(const QString &command, QString &reply, int32_t timeoutMs);
    // Full transaction: UI hook, lock, exchange, echo check (reply starts with `command`), unlock, UI hook.
    [[nodiscard]] bool SciTransact(const QString &command, QString &reply, int32_t timeoutSeconds);
    // Waits `ms` milliseconds in a local event loop, so the user interface keeps running.
    void SciDelay(int32_t ms);

private:
    void noteFailure();
    void runUiHook(UiPhase phase) const;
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
    // Locks kept with their files open between transactions; a transaction started while
    // another waits for the lock takes a second one.
    std::vector<std::unique_ptr<SciLock>> m_idleLocks;
    int m_lockWaitMs = kDefaultLockWaitMs;
    int m_longestReplyWaitMs = INT32_MAX;
    bool m_open = false;
    bool m_exchanging = false;
    bool m_waited = false; // the hook ran while this transaction's exchange waited
    bool m_abortRequested = false;
    bool m_aborted = false;
    int m_owedReplies = 0;    // replies of aborted or timed-out exchanges that may still come
    QString m_owedDevice;     // the device that owes them
    QString m_openDevice;
    bool m_exchangedSinceOpen = false;
    int m_transactions = 0;   // transactions running (one inside another's UI hook)
    // The exchange's bytes out and in, kept so that their room serves the next exchange.
    QByteArray m_sent;
    QByteArray m_received;
};

// A UI hook for code without windows of its own (the benchmarks): every event before and
// after a transaction; no user input while it waits, nor just after a wait, so that no command
// starts in the middle of the action that is waiting (that input stays queued until it goes on).
// The program's main window holds input in its own way (shell/DeferredInput).
void ProcessTransactionEvents(SciPort::UiPhase phase);

} // namespace halvex
