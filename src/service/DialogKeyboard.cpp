#include "service/DialogKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace halvex {

DialogKeyboard::DialogKeyboard(QWidget &dialog, std::function<void(std::function<void()>)> throughGate,
                               std::function<void()> refuse)
    : QObject(&dialog)
    , m_dialog(dialog)
    , m_throughGate(std::move(throughGate))
    , m_refuse(std::move(refuse))
{
}

void DialogKeyboard::openingBegins()
{
    m_opening = true;
    workBegins();
}

void DialogKeyboard::openingEnds()
{
    m_opening = false;
    workEnds();
}

void DialogKeyboard::workBegins()
{
    if (m_work++ > 0)
        return;
    m_focus.emplace(&m_dialog);
    m_aim = m_dialog.focusWidget();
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
    if (typed && event != m_handingOn && (releaseOfRefused(*event) || refusedNow(*event))) {
        event->accept();
        return true;
    }
    if (typed && event != m_handingOn && (m_work > 0 || !m_keys.empty())) {
        m_keys.push_back({std::unique_ptr<QEvent>(event->clone()), m_work > 0 && !m_opening});
        event->accept();
        return true;
    }
    // A window opened over the dialog (the work's message) was not what the keys waiting were
    // typed to, and what the user does there comes after them: they are dropped.
    if (watched == &m_dialog && type == QEvent::WindowBlocked)
        m_keys.clear();
    if (watched == &m_dialog && (type == QEvent::WindowUnblocked || type == QEvent::WindowActivate) && !m_keys.empty())
        handOnSoon();
    return false;
}

// A press of a button while an action runs is refused as a click on the greyed button is, and
// said. The focus it would reach is the one the action began with, unless a key typed before
// may move it: then only what presses a button wherever the focus stands is refused now, and
// the rest is judged when it is handed on.
bool DialogKeyboard::refusedNow(const QEvent &event)
{
    if (event.type() != QEvent::KeyPress || m_work == 0 || m_opening)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    if (!presses(key, focusMayMove() ? nullptr : m_aim.data()))
        return false;
    if (std::find(m_refusedKeys.begin(), m_refusedKeys.end(), key.key()) == m_refusedKeys.end())
        m_refusedKeys.push_back(key.key());
    if (!key.isAutoRepeat())
        m_refuse();
    return true;
}

bool DialogKeyboard::presses(const QKeyEvent &key, const QWidget *focus) const
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (qobject_cast<const QPushButton *>(focus))
            return true;
        const QList<QPushButton *> buttons = m_dialog.findChildren<QPushButton *>();
        return modifiers == Qt::NoModifier
               && std::any_of(buttons.begin(), buttons.end(), [](const QPushButton *b) { return b->isDefault(); });
    }
    case Qt::Key_Space:
    case Qt::Key_Select:
        return qobject_cast<const QAbstractButton *>(focus) != nullptr;
    default:
        break;
    }
    if (!(modifiers & Qt::AltModifier))
        return false;
    const QKeySequence typed(QKeyCombination(modifiers, Qt::Key(key.key())));
    const QList<QAbstractButton *> buttons = m_dialog.findChildren<QAbstractButton *>();
    return std::any_of(buttons.begin(), buttons.end(), [&](const QAbstractButton *b) {
        return b->window() == &m_dialog && QKeySequence::mnemonic(b->text()) == typed;
    });
}

// Tab, an arrow (between buttons), an Alt letter (a label's takes the focus to its box).
bool DialogKeyboard::focusMayMove() const
{
    return std::any_of(m_keys.begin(), m_keys.end(), [](const Held &held) {
        if (held.event->type() != QEvent::KeyPress)
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*held.event);
        return (key.modifiers() & Qt::AltModifier) || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab
               || (key.key() >= Qt::Key_Left && key.key() <= Qt::Key_Down);
    });
}

bool DialogKeyboard::releaseOfRefused(const QEvent &event)
{
    if (event.type() != QEvent::KeyRelease)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    const auto refused = std::find(m_refusedKeys.begin(), m_refusedKeys.end(), key.key());
    if (refused == m_refusedKeys.end())
        return false;
    if (!key.isAutoRepeat())
        m_refusedKeys.erase(refused);
    return true;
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

// One key at a time to the focus of the moment (a Tab moves it for the keys after it); a key
// typed during an action that presses a button where the focus stands now (a Tab typed before
// it took the focus there) is dropped, as a click on the greyed button was. The next
// goes through the instrument gate, behind the work that a key asked for (Return on OK), so that
// the work takes what was typed before it and no more; work that a key ran at once leaves the
// rest waiting until it ends. Keys are carried out by the dialog they were typed to or not at all:
// a dialog that has closed drops them.
void DialogKeyboard::handOn()
{
    if (!m_dialog.isVisible())
        m_keys.clear();
    if (m_work > 0)
        return;
    if (m_keys.empty()) {
        watch(false);
        return;
    }
    const Held held = std::move(m_keys.front());
    m_keys.pop_front();
    QWidget *focus = m_dialog.focusWidget();
    const QEvent &key = *held.event;
    if (held.duringAction && key.type() == QEvent::KeyPress && presses(static_cast<const QKeyEvent &>(key), focus)) {
        m_refusedKeys.push_back(static_cast<const QKeyEvent &>(key).key());
    } else if (!releaseOfRefused(key)) {
        const QScopedValueRollback<const QEvent *> handingOn(m_handingOn, &key);
        QCoreApplication::sendEvent(focus ? focus : &m_dialog, held.event.get());
    }
    m_throughGate([this] { handOn(); });
}

void DialogKeyboard::watch(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    if (!on)
        m_refusedKeys.clear();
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
