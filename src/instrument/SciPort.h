#pragma once

#include "instrument/SciLock.h"
#include "instrument/SerialIo.h"
#include "instrument/SerialPorts.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace halvex {

// The serial transaction layer: the only code that talks to the instrument's port. One
// command/answer exchange at a time, serialised across processes by SciLock. Owned by the
// main window and handed to whoever sends commands.
class SciPort {
public:
    // Longest wait for another process's transaction (the slowest command takes 180 s).
    static constexpr int kDefaultLockWaitMs = 190'000;

    // `io` null: a QSerialPort. `devices`: the device path of each port number (1 = first).
    explicit SciPort(std::unique_ptr<SerialIo> io = nullptr, QStringList devices = SerialDeviceList(),
                     QString lockPath = SciLock::DefaultPath());
    SciPort(const SciPort &) = delete;
    SciPort &operator=(const SciPort &) = delete;
    ~SciPort();

    // Called just before a transaction takes the lock and just after it releases it; the main
    // window lets the user interface process its messages there. Default: nothing.
    void setUiHook(std::function<void()> hook) { m_uiHook = std::move(hook); }
    // Bound on the wait for the lock (ms).
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }
    [[nodiscard]] const QStringList &devices() const { return m_devices; }

    // Opens port `port` (1 = first device) at 115200 8N1; false when it does not exist, cannot be
    // opened, or a port is already open.
    [[nodiscard]] bool SciOpenPort(int16_t port);
    // Closes the port; false when it was not open or closing failed.
    bool SciClosePort();
    [[nodiscard]] bool isOpen() const { return m_open; }
    // One raw exchange: discards waiting input, writes command + CR, collects the reply until it
    // ends with ">" (true) or `timeoutMs` passes (false, partial reply). A port failure returns
    // false and leaves `reply` as passed.
    [[nodiscard]] bool SciSendReceive(const QString &command, QString &reply, int32_t timeoutMs);
    // One transaction: UI hook, lock, exchange, echo check (the reply must begin with `command`,
    // case-sensitive), unlock, UI hook. `reply` receives the whole reply.
    [[nodiscard]] bool SciTransact(const QString &command, QString &reply, int32_t timeoutSeconds);
    // Waits `ms` milliseconds in a local event loop, so the user interface keeps running.
    void SciDelay(int32_t ms);

private:
    void runUiHook() const;

    std::unique_ptr<SerialIo> m_io;
    QStringList m_devices;
    QString m_lockPath;
    std::function<void()> m_uiHook;
    int m_lockWaitMs = kDefaultLockWaitMs;
    bool m_open = false;
};

} // namespace halvex
