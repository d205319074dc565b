#include "service/DialogKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace halvex {

DialogKeyboard::DialogKeyboard(QWidget &dialog, std::function<void(std::function<void()>)> throughGate)
    : QObject(&dialog)
    , m_dialog(dialog)
    , m_throughGate(std::move(throughGate))
{
}

void DialogKeyboard::workBegins()
{
    if (m_work++ > 0)
        return;
    m_focus.emplace(&m_dialog);
    watch(true);
}

void DialogKeyboard::workEnds()
{
    if (--m_work > 0)
        return;
    restoreFocus();
    if (m_keys.empty())
        watch(false);
    else
        handOnSoon();
}

// While work runs, and until the keys that waited have all been handed on, every key typed to
// the dialog waits, so that none overtakes another. Keys go to the focus widget, or to the
// dialog when none has it (a greyed dialog has none). The application's own filters (the quit
// keys) have seen them first.
bool DialogKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool typed = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    if (typed && event != m_handingOn && (m_work > 0 || !m_keys.empty())) {
        m_keys.emplace_back(event->clone());
        event->accept();
        return true;
    }
    if (watched == &m_dialog
        && (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked || type == QEvent::WindowActivate)
        && !m_keys.empty())
        handOnSoon();
    return false;
}

void DialogKeyboard::restoreFocus()
{
    m_focus->restore(); // a dialog the work closed leaves the activation to the window beneath
    if (!m_dialog.isVisible())
        return;
    if (auto *box = qobject_cast<QLineEdit *>(m_dialog.focusWidget()); box && !box->isModified())
        box->selectAll();
}

// From the event loop: after what the work's caller shows once it has ended.
void DialogKeyboard::handOnSoon()
{
    QTimer::singleShot(0, this, [this] { handOn(); });
}

// One key at a time to the focus of the moment (a Tab moves it for the keys after it). The next
// goes through the instrument gate, behind the work that a key asked for (Return on OK), so that
// the work takes what was typed before it and no more; work that a key ran at once leaves the
// rest waiting until it ends. A box that stands over the dialog (the work's message) takes the
// keys typed before it: they were typed at what the work would show, and the dialog beneath does
// not get them once the box has closed.
void DialogKeyboard::handOn()
{
    QWidget *modal = QApplication::activeModalWidget();
    const bool boxOver = modal && modal != &m_dialog;
    if (!m_keys.empty() && (!m_dialog.isVisible() || boxOver)) {
        if (boxOver && m_dialog.isVisible())
            toBox(*modal);
        m_keys.clear();
    }
    if (m_work > 0)
        return;
    if (m_keys.empty()) {
        watch(false);
        return;
    }
    const std::unique_ptr<QEvent> key = std::move(m_keys.front());
    m_keys.pop_front();
    QWidget *focus = m_dialog.focusWidget();
    {
        const QScopedValueRollback<const QEvent *> handingOn(m_handingOn, key.get());
        QCoreApplication::sendEvent(focus ? focus : &m_dialog, key.get());
    }
    m_throughGate([this] { handOn(); });
}

// The keys in the order typed to the box's focus, while it stands: those after the one that
// closed it are dropped.
void DialogKeyboard::toBox(QWidget &box)
{
    const QPointer<QWidget> shown(&box);
    for (const std::unique_ptr<QEvent> &key : m_keys) {
        if (!shown || !shown->isVisible())
            return;
        QWidget *focus = shown->focusWidget();
        QCoreApplication::sendEvent(focus ? focus : shown.data(), key.get());
    }
}

void DialogKeyboard::watch(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    QList<QWidget *> widgets = m_dialog.findChildren<QWidget *>();
    widgets << &m_dialog;
    for (QWidget *w : widgets) {
        if (w->window() != &m_dialog)
            continue;
        if (on)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    }
}

} // namespace halvex
