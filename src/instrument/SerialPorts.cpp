/*
 * Maps port numbers to serial device paths: the colon-separated list in HALVEX_SERIAL_PORTS when
 * it is set and not empty, otherwise sixteen fixed names, with port n taken from entry n-1.
 */
#include "instrument/SerialPorts.h"

namespace halvex {

QStringList SerialDeviceList()
{
    const QString fromEnv = qEnvironmentVariable("HALVEX_SERIAL_PORTS");
    if (!fromEnv.isEmpty())
        return fromEnv.split(QLatin1Char(':'));
    QStringList devices;
    // The order sets the numbers: ttyUSB0-3 are ports 1-4, ttyACM0-3 ports 5-8 and ttyS0-7 ports
    // 9-16.
    for (int i = 0; i < 4; ++i)
        devices << QStringLiteral("/dev/ttyUSB%1").arg(i);
    for (int i = 0; i < 4; ++i)
        devices << QStringLiteral("/dev/ttyACM%1").arg(i);
    for (int i = 0; i < 8; ++i)
        devices << QStringLiteral("/dev/ttyS%1").arg(i);
    return devices;
}

QString SerialDeviceForPort(const QStringList &devices, int port)
{
    if (port < 1 || port > devices.size())
        return {};
    return devices.at(port - 1);
}

} // namespace halvex
