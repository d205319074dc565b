#pragma once

#include <QString>
#include <QStringList>

namespace halvex {

// Device paths that stand for the port numbers 1, 2, ...: $HALVEX_SERIAL_PORTS (colon-separated)
// when set and not empty, else /dev/ttyUSB0-3, /dev/ttyACM0-3, /dev/ttyS0-7.
[[nodiscard]] QStringList SerialDeviceList();

// Device of port number `port` (1 = first entry); empty when there is no such entry.
[[nodiscard]] QString SerialDeviceForPort(const QStringList &devices, int port);

} // namespace halvex
