#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <functional>

namespace halvex {

// The byte pipe under the instrument protocol: a serial device at 115200 8N1 in production,
// a scripted fake in unit tests.
class SerialIo {
public:
    enum class ReadStatus { Data, TimedOut, Failed };

    SerialIo() = default;
    SerialIo(const SerialIo &) = delete;
    SerialIo &operator=(const SerialIo &) = delete;
    virtual ~SerialIo() = default;

    // Opens the device; false when it is already open, missing or cannot be opened.
    [[nodiscard]] virtual bool open(const QString &device) = 0;
    // Closes the device; false when it was not open or closing failed.
    [[nodiscard]] virtual bool close() = 0;
    // Discards input waiting from before, then writes the bytes; false on a closed or failing port.
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    // Waits until bytes arrive or the deadline passes and appends what arrived to `buffer`; a
    // deadline already passed still takes what arrived before it.
    [[nodiscard]] virtual ReadStatus read(QByteArray &buffer, const QDeadlineTimer &deadline) = 0;
    // True while the device is open. A device that went away (unplugged, hung up) is closed as
    // soon as that shows, with whatever was still queued for it, and the gone handler runs.
    [[nodiscard]] virtual bool isOpen() const = 0;

    // Runs when the device is closed because it went away, also between exchanges.
    void setGoneHandler(std::function<void()> handler) { m_goneHandler = std::move(handler); }

protected:
    void reportGone() const
    {
        if (m_goneHandler)
            m_goneHandler();
    }

private:
    std::function<void()> m_goneHandler;
};

} // namespace halvex
