#include "documents/common/KeptFocus.h"

#include <QApplication>
#include <QWindow>

namespace halvex {
namespace {

// A window with no focus widget gives the focus to the first stop of its tab order.
void FocusFirstStop(const QWidget *window)
{
    if (!window || !window->isVisible() || window->focusWidget())
        return;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

KeptFocus::KeptFocus(QWidget *window)
    : m_window(window)
    , m_widget(window ? window->focusWidget() : QApplication::focusWidget())
    , m_active(window ? window : QApplication::activeWindow())
{
}

// The widget kept has the focus again. A window activated during the greying got no focus (a
// greyed window takes none), nor did one that came up meanwhile: each gets its first stop, as
// its activation would have given it had it come afterwards.
void KeptFocus::restore() const
{
    activateAgain();
    if (m_widget && m_widget->isEnabled() && m_widget->isVisible())
        m_widget->setFocus();
    if (m_window)
        FocusFirstStop(m_window);
    FocusFirstStop(QApplication::activeWindow());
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
