#include "shell/KeysToModalWindow.h"

#include "shell/XConnection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace halvex {
namespace {

// Set in the type of an event that came through the X server from a client.
constexpr uint8_t kSynthetic = 0x80;
// Marks the keys sent back here, in the byte the X protocol leaves unused.
constexpr uint8_t kSentBack = 0x5a;

static_assert(sizeof(xcb_key_press_event_t) == sizeof(KeysToModalWindow::XEvent), "a key event is a whole X event");

QWindow *TopLevelWindow(uint32_t id)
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

// All the program's windows but the modal window itself and those that stand on it.
bool BlockedBy(const QWindow *window, const QWindow *modal)
{
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == modal)
            return false;
    }
    return true;
}

} // namespace

KeysToModalWindow::KeysToModalWindow(QObject &owner, Resend resend)
    : QObject(&owner)
    , m_resend(std::move(resend))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeysToModalWindow::goOnSoon);
}

KeysToModalWindow::~KeysToModalWindow()
{
    qApp->removeNativeEventFilter(this);
}

void KeysToModalWindow::install(QObject &owner)
{
    xcb_connection_t *connection = XConnection();
    if (!connection)
        return;
    // With no event mask the X server gives the event to the window's creator: this program.
    auto *filter = new KeysToModalWindow(owner, [connection](uint32_t window, const XEvent &event) {
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, event.data());
        xcb_flush(connection);
    });
    qApp->installNativeEventFilter(filter);
}

bool KeysToModalWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const uint8_t type = static_cast<const xcb_generic_event_t *>(message)->response_type & ~kSynthetic;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
        return redirect(message);
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        // The toolkit passes over the focus events that only follow the pointer.
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        if (focus->detail != XCB_NOTIFY_DETAIL_POINTER && TopLevelWindow(focus->event))
            m_focus = type == XCB_FOCUS_IN ? focus->event : 0;
    }
    return false;
}

bool KeysToModalWindow::redirect(void *message)
{
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    const bool returned = (key->response_type & kSynthetic) && key->pad0 == kSentBack && m_keysSentBack > 0;
    if (returned) {
        --m_keysSentBack;
    } else if (m_keysSentBack > 0 || !m_waiting.empty() || m_keyPassedInBatch) {
        XEvent bytes;
        std::memcpy(bytes.data(), key, bytes.size());
        m_waiting.push_back(bytes);
        goOnSoon(); // as well, should the modal window have gone without a change of focus
        return true;
    }
    keyPasses();
    QWindow *modal = QGuiApplication::modalWindow();
    // A key typed into a pop-up menu that has closed since: its window has gone, and the toolkit
    // would drop the key. It goes where keys go now.
    if (!TopLevelWindow(key->event)) {
        QWindow *now = modal ? modal : QGuiApplication::focusWindow();
        if (now && now->handle())
            key->event = uint32_t(now->winId());
    }
    if (!modal || QApplication::activePopupWidget())
        return false;
    QWindow *focus = TopLevelWindow(m_focus);
    QWindow *target = focus ? focus : TopLevelWindow(key->event);
    if (!target || !BlockedBy(target, modal))
        return false;
    if (focus) {
        // The toolkit would give the key to the blocked window that has the focus: it loses it first.
        xcb_focus_out_event_t out{};
        out.response_type = XCB_FOCUS_OUT;
        out.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        out.event = m_focus;
        out.mode = XCB_NOTIFY_MODE_NORMAL;
        XEvent bytes{};
        std::memcpy(bytes.data(), &out, sizeof out);
        m_resend(m_focus, bytes);
        sendBack(key);
        return true;
    }
    key->event = uint32_t(modal->winId());
    return false;
}

// The toolkit reads the X events that have come in one batch before it delivers the keys among
// them, and where a key goes is decided when it is read. A key read behind another in the same
// batch therefore waits until that one has done what it does (a menu closed, a window opened by
// its command), and then goes back to the X server, to be read in a later batch as a key typed
// more slowly would be; one key at a time, in the order typed. The event loop takes posted events
// between two batches.
void KeysToModalWindow::keyPasses()
{
    m_keyPassedInBatch = true;
    goOnSoon();
}

void KeysToModalWindow::goOnSoon()
{
    if (m_batchEndPosted)
        return;
    m_batchEndPosted = true;
    QMetaObject::invokeMethod(this, [this] { batchEnds(); }, Qt::QueuedConnection);
}

void KeysToModalWindow::batchEnds()
{
    m_batchEndPosted = false;
    m_keyPassedInBatch = false;
    if (m_keysSentBack > 0 || m_waiting.empty() || modalWindowAwaitsFocus())
        return;
    const XEvent next = m_waiting.front();
    m_waiting.pop_front();
    sendBack(next.data());
}

// A modal window gives a key to the widget that has its focus, which it has only once it has been
// activated: until then a key would reach the window itself, which drops it. The keys waiting go
// on when the focus comes to it (or the modal window has gone). A pop-up open on it (a line's
// completions) takes the keys itself.
bool KeysToModalWindow::modalWindowAwaitsFocus()
{
    const QWindow *modal = QGuiApplication::modalWindow();
    const QWindow *focus = QGuiApplication::focusWindow();
    return modal && !QApplication::activePopupWidget() && (!focus || BlockedBy(focus, modal));
}

void KeysToModalWindow::sendBack(const void *key)
{
    xcb_key_press_event_t copy;
    std::memcpy(&copy, key, sizeof copy);
    copy.pad0 = kSentBack;
    XEvent bytes;
    std::memcpy(bytes.data(), &copy, sizeof copy);
    // Through a window that still stands: the toolkit drops a key for one that has gone, as before.
    uint32_t through = copy.event;
    if (!TopLevelWindow(through)) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        const auto standing = std::find_if(windows.begin(), windows.end(), [](QWindow *w) { return w->handle(); });
        if (standing == windows.end())
            return;
        through = uint32_t((*standing)->winId());
    }
    m_resend(through, bytes);
    ++m_keysSentBack;
}

} // namespace halvex
