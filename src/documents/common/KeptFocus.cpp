#include "documents/common/KeptFocus.h"

#include <QApplication>
#include <QWindow>

namespace halvex {

KeptFocus::KeptFocus(QWidget *window)
    : m_window(window)
    , m_widget(window ? window->focusWidget() : QApplication::focusWidget())
    , m_active(window ? window : QApplication::activeWindow())
{
}

void KeptFocus::restore() const
{
    activateAgain();
    if (m_widget && m_widget->isEnabled() && m_widget->isVisible()) {
        m_widget->setFocus();
        return;
    }
    const QWidget *window = m_window ? m_window.data() : QApplication::activeWindow();
    if (!window || !window->isVisible() || window->focusWidget())
        return;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// A window that closes takes the activation with it, and the window system hands it on to
// another window as it sees fit, or to none (a box and the dialog beneath it closing at once:
// keys then go nowhere until a click). Where the active window has closed, the window that was
// active before the work asks for it again, or where that one has closed too the window it
// stood over; never while a modal window stands over it (that one has the activation), nor
// where the application is no longer the active one (the user has gone to another program).
void KeptFocus::activateAgain() const
{
    const QWindow *active = QGuiApplication::focusWindow(); // none once the window is gone
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || (active && active->isVisible()))
        return;
    QWidget *window = m_active;
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QWidget *modal = QApplication::activeModalWidget();
    if (window && (!modal || modal == window))
        window->activateWindow();
}

} // namespace halvex
