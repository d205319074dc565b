#include "documents/common/KeptFocus.h"

#include <QApplication>

namespace halvex {

KeptFocus::KeptFocus(const QWidget *window)
    : m_window(window)
    , m_widget(window ? window->focusWidget() : QApplication::focusWidget())
{
}

void KeptFocus::restore() const
{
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

} // namespace halvex
