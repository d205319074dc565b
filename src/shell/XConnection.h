#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace halvex {

// The program's connection to the X server; null off the X platform (others may offer the
// interface without a connection).
inline xcb_connection_t *XConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return x11->connection();
}

} // namespace halvex
