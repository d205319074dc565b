#include "shell/KeyboardBackAfterClose.h"

#include "shell/XConnection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <optional>

namespace halvex {
namespace {

// The windows that can hold the keyboard: not pop-up menus, lists or tips, which take the keys
// through a grab and leave the focus where it was.
bool TakesFocus(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->isTopLevel() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
           && !(window->flags() & Qt::WindowDoesNotAcceptFocus);
}

bool Shown(const QWindow *window)
{
    return window && window->isVisible() && window->isExposed();
}

} // namespace

KeyboardBackAfterClose::KeyboardBackAfterClose(QObject &owner, FocusWithNoWindow focusWithNoWindow, HandOn handOn)
    : QObject(&owner)
    , m_focusWithNoWindow(std::move(focusWithNoWindow))
    , m_handOn(std::move(handOn))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardBackAfterClose::activated);
    activated(QGuiApplication::focusWindow());
    qApp->installEventFilter(this);
}

KeyboardBackAfterClose::~KeyboardBackAfterClose()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

void KeyboardBackAfterClose::install(QObject &owner)
{
    xcb_connection_t *connection = XConnection();
    if (!connection)
        return;
    // Asked after the hidden window's unmap: the X server answers once it has carried that out.
    // The focus reverts to the root window where the program gave it (no window manager); a
    // window manager that leaves it on the pointer's window gives it on by its own rule.
    auto *watch = new KeyboardBackAfterClose(owner, [connection] {
        const std::optional<xcb_window_t> focus = InputFocus(connection);
        if (!focus)
            return false;
        if (*focus == XCB_NONE)
            return true;
        for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen)) {
            if (screen.data->root == *focus)
                return true;
        }
        return false;
    }, [connection](uint32_t closing, uint32_t beneath) {
        // Only while the closing window has the focus still: never taken from another application.
        if (InputFocus(connection) == closing)
            GiveInputFocus(connection, beneath);
    });
    qApp->installNativeEventFilter(watch);
}

// The X server's own focus events (those a client sends carry a flag in their type, and do not
// match), not the toolkit's idea of the active window, which lags behind them and which focus
// events sent by clients can mislead. A keyboard grab (an open menu) leaves
// the focus where it is; the focus events that only follow the pointer give it to no window.
bool KeyboardBackAfterClose::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
    const uint8_t type = focus->response_type;
    if ((type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) || focus->detail == XCB_NOTIFY_DETAIL_POINTER
        || focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
        return false;
    if (type == XCB_FOCUS_IN)
        focusMovedTo(focus->event);
    else if (focus->event == m_focus && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
        focusMovedTo(0);
    return false;
}

// The window with the focus tells when it begins to close: a window hides in the toolkit before it
// asks the X server to unmap it.
void KeyboardBackAfterClose::focusMovedTo(uint32_t window)
{
    m_focus = window;
    disconnect(m_focusCloses);
    QWindow *w = TopLevelWindow(window);
    if (!w || !TakesFocus(w))
        return;
    m_focusCloses = connect(w, &QWindow::visibleChanged, this, [this, w](bool visible) {
        if (!visible)
            closing(w);
    });
}

void KeyboardBackAfterClose::closing(const QWindow *window)
{
    if (m_focus == 0 || window->winId() != m_focus)
        return;
    if (QWindow *beneath = windowBeneath(window))
        m_handOn(m_focus, uint32_t(beneath->winId()));
}

void KeyboardBackAfterClose::activated(QWindow *window)
{
    if (!window)
        return;
    m_activated.removeAll(window);
    m_activated.removeAll(nullptr);
    m_activated.append(window);
}

// A window sends itself its hide event once it has asked the X server to unmap it, before the
// focus events of the unmap have come back.
bool KeyboardBackAfterClose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWindowType())
        return false;
    auto *closed = static_cast<QWindow *>(watched);
    if (m_focus == 0 || !closed->handle() || closed->winId() != m_focus || !TakesFocus(closed))
        return false;
    m_focus = 0;
    QWindow *beneath = windowBeneath(closed);
    if (beneath && m_focusWithNoWindow())
        beneath->requestActivate();
    return false;
}

QWindow *KeyboardBackAfterClose::windowBeneath(const QWindow *closed) const
{
    for (QWindow *w = closed->transientParent(); w; w = w->transientParent()) {
        if (Shown(w) && TakesFocus(w))
            return w;
    }
    for (auto w = m_activated.crbegin(); w != m_activated.crend(); ++w) {
        if (*w != closed && Shown(*w) && TakesFocus(*w))
            return *w;
    }
    return nullptr;
}

} // namespace halvex
