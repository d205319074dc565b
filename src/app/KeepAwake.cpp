/*
 * Sends a screensaver Inhibit call over the session D-Bus in builds with D-Bus support, and
 * returns quietly where there is no bus, no bus interface or no screensaver service.
 */
#include "app/KeepAwake.h"

#ifdef HALVEX_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

#include <QString>

namespace halvex {

void RequestKeepAwake()
{
#ifdef HALVEX_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return;
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    if (!bus.interface()->isServiceRegistered(service))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                       service, QStringLiteral("Inhibit"));
    // The arguments are the application name and the reason given for the inhibit.
    call << QStringLiteral("halvex") << QStringLiteral("Instrument measurements in progress");
    // The inhibit lasts as long as this connection, which is the program's lifetime.
    bus.call(call, QDBus::NoBlock);
#endif
}

} // namespace halvex
