#include "shell/QuitAskedInDialogs.h"

#include "shell/XConnection.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <xcb/xcb.h>

namespace halvex {
QuitAskedInDialogs::QuitAskedInDialogs(QWidget &window, const QAction *quit)
    : QObject(&window)
    , m_window(window)
    , m_quit(quit)
{
    qApp->installEventFilter(this);
    if (xcb_connection_t *connection = XConnection()) {
        m_protocolsAtom = InternAtom(connection, "WM_PROTOCOLS");
        m_deleteAtom = InternAtom(connection, "WM_DELETE_WINDOW");
        qApp->installNativeEventFilter(this);
    }
}

QuitAskedInDialogs::~QuitAskedInDialogs()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

// A key that a shortcut took never arrives as a key press: only the keys the window they were
// pressed in left to its widgets come here.
bool QuitAskedInDialogs::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_quit || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (static_cast<const QWidget *>(watched)->window() == &m_window)
        return false;
    const QKeySequence pressed(static_cast<const QKeyEvent *>(event)->keyCombination());
    if (!m_quit->shortcuts().contains(pressed))
        return false;
    m_window.close();
    return true;
}

// The window manager asks a window to close with a WM_DELETE_WINDOW message. Unblocked, the
// toolkit turns it into the window's close event; under a modal box, where the toolkit drops it,
// it is taken here and the close is asked from the event loop, where it waits for the box's end
// as the quit keys' close does.
bool QuitAskedInDialogs::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !QGuiApplication::modalWindow())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *request = static_cast<const xcb_client_message_event_t *>(message);
    if (request->format != 32 || request->type != m_protocolsAtom || request->data.data32[0] != m_deleteAtom
        || request->window != m_window.internalWinId())
        return false;
    QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
    return true;
}

} // namespace halvex
