#pragma once

#include "instrument/SerialIo.h"

#include <memory>

class QSerialPort;

namespace halvex {

// SerialIo over QSerialPort: 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control
// set. Blocking calls only (a wait on the device with the remaining time), no event loop needed.
class QtSerialIo final : public SerialIo {
public:
    QtSerialIo();
    ~QtSerialIo() override;

    [[nodiscard]] bool open(const QString &device) override;
    [[nodiscard]] bool close() override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    [[nodiscard]] ReadStatus read(QByteArray &buffer, const QDeadlineTimer &deadline) override;
    [[nodiscard]] bool isOpen() const override;

private:
    [[nodiscard]] ReadStatus readDescriptor(QByteArray &buffer);
    void closeGone();

    std::unique_ptr<QSerialPort> m_port;
};

} // namespace halvex
