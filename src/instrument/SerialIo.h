#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace halvex {

// The byte pipe under the instrument protocol: a serial device at 115200 8N1 in production,
// a scripted fake in unit tests. Nothing here waits: input is taken as it has arrived, and the
// input handler tells, from the event loop, that more has come.
class SerialIo {
public:
    enum class ReadStatus { Data, Nothing, Failed };

    SerialIo() = default;
    SerialIo(const SerialIo &) = delete;
    SerialIo &operator=(const SerialIo &) = delete;
    virtual ~SerialIo() = default;

    // Opens the device; false when it is already open, missing or cannot be opened.
    [[nodiscard]] virtual bool open(const QString &device) = 0;
    // Closes the device; false when it was not open or closing failed.
    [[nodiscard]] virtual bool close() = 0;
    // Discards input taken in before, then writes the bytes; false on a closed or failing port.
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    // Appends the bytes that have arrived to `buffer`, without waiting.
    [[nodiscard]] virtual ReadStatus takeInput(QByteArray &buffer) = 0;
    // True while the device is open. A device that went away (unplugged, hung up) is closed as
    // soon as that shows, with whatever was still queued for it, and the gone handler runs.
    [[nodiscard]] virtual bool isOpen() const = 0;

    // Runs when the device is closed because it went away, also between exchanges.
    void setGoneHandler(std::function<void()> handler) { m_goneHandler = std::move(handler); }
    // Runs from the event loop when input has arrived.
    void setInputHandler(std::function<void()> handler) { m_inputHandler = std::move(handler); }

protected:
    void reportInput() const
    {
        if (m_inputHandler)
            m_inputHandler();
    }
    void reportGone() const
    {
        if (m_goneHandler)
            m_goneHandler();
    }

private:
    std::function<void()> m_goneHandler;
    std::function<void()> m_inputHandler;
};

} // namespace halvex
