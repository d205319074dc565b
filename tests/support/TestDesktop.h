#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace halvex {

// No test reaches the desktop of whoever runs it, also in the processes a test starts: there is
// no session bus (nothing is asked of the user's services, and the bus library does not launch a
// bus of its own through the X display, whose leftovers the leak checker would count), a file
// handed to the desktop goes to a program that does nothing (no viewer or office suite), and on
// the offscreen platform there is no display or Wayland socket either (the end-to-end tests give
// what they start a display of their own). A platform chosen by hand keeps its display. Call
// before the application object exists.
inline void LeaveTheDesktop()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("HALVEX_DESKTOP_OPENER", "true");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("offscreen")) {
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
}

} // namespace halvex
