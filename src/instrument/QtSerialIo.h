#pragma once

#include "instrument/SerialIo.h"

#include <memory>

class QSerialPort;

namespace halvex {

// SerialIo over QSerialPort: 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control
// set. The port reads in the event loop and reports its input as it comes; nothing waits.
class QtSerialIo final : public SerialIo {
public:
    QtSerialIo();
    ~QtSerialIo() override;

    [[nodiscard]] bool open(const QString &device) override;
    [[nodiscard]] bool close() override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    [[nodiscard]] ReadStatus takeInput(QByteArray &buffer) override;
    [[nodiscard]] bool isOpen() const override;

private:
    void portError(int error);
    void closeGone();

    std::unique_ptr<QSerialPort> m_port;
};

} // namespace halvex
