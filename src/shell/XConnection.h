#pragma once

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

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

// The atom of `name` on `connection`; none where the X server gave no answer.
inline xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The program's top-level window whose X window is `id`; null where none is (0 included).
inline QWindow *TopLevelWindow(uint32_t id)
{
    if (id == 0)
        return nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}

// The window that has the X server's keyboard focus (XCB_NONE, or a root window, where no window
// has it); none where the server gave no answer.
inline std::optional<xcb_window_t> InputFocus(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const std::optional<xcb_window_t> focus = reply ? std::optional<xcb_window_t>(reply->focus) : std::nullopt;
    std::free(reply);
    return focus;
}

// Gives the X server's keyboard focus to `window` now. A window unmapped meanwhile takes no focus:
// that error is this request's own, and is taken here.
inline void GiveInputFocus(xcb_connection_t *connection, uint32_t window)
{
    std::free(xcb_request_check(
        connection, xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
}

} // namespace halvex
