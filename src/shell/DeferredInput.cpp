#include "shell/DeferredInput.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QThread>
#include <QToolButton>
#include <QWindow>

namespace halvex {
namespace {

const QEvent::Type kReplayEvent = QEvent::Type(QEvent::registerEventType());

// Input that can start something: held while a transaction runs. A move belongs to the input
// before it (a drag to its press, a hover to the click that follows), so it is held whenever
// input waits.
bool IsHeldInput(const QEvent *event, bool inputWaits)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut: // a dialog's mnemonic
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::MouseMove:
        return inputWaits;
    default:
        return false;
    }
}

bool IsKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

bool IsPointerButtonInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

// The widget a press on a window reaches: an open pop-up or the mouse grabber takes every
// press, else the widget under the pointer.
const QWidget *PressTarget(const QWindow *window, const QMouseEvent *press)
{
    if (const QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (const QWidget *grabber = QWidget::mouseGrabber())
        return grabber;
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            const QWidget *child = top->childAt(press->position().toPoint());
            return child ? child : top;
        }
    }
    return nullptr;
}

// Where a key goes when it is handed on: where the window system would send it now, to the
// keyboard grabber, an open pop-up's focus or the focus widget.
QObject *KeyReceiver()
{
    if (QWidget *grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

} // namespace

DeferredInput::DeferredInput(std::function<bool()> holding, const QAction *stopTest)
    : m_holding(std::move(holding))
    , m_stopTest(stopTest)
{
    qApp->installEventFilter(this);
}

DeferredInput::~DeferredInput()
{
    qApp->removeEventFilter(this);
}

void DeferredInput::transactionBegins()
{
    m_modalBefore = QApplication::activeModalWidget();
}

void DeferredInput::replayLater()
{
    if (m_held.empty() || m_replayPosted)
        return;
    m_replayPosted = true;
    // Behind what the item handed on before has posted (an editor's commit after its Return).
    QCoreApplication::postEvent(this, new QEvent(kReplayEvent), Qt::LowEventPriority);
}

bool DeferredInput::mustWait() const
{
    if (m_holding())
        return true;
    // What a held item sets off as it is handed on belongs to it, not behind the rest.
    return !m_held.empty() && !m_handingOn;
}

void DeferredInput::defer(std::function<void()> command)
{
    m_held.push_back({nullptr, false, nullptr, std::move(command)});
    replayLater();
}

void DeferredInput::handOnWaiting()
{
    for (size_t left = m_held.size(); left > 0 && !m_held.empty() && !m_holding(); --left)
        QCoreApplication::processEvents();
}

// Input reaches the windows first and their widgets next. A press is decided on its window,
// before it moves the focus: held there, it moves the focus only when it is handed on, after
// the keys typed before it. The rest is decided by the widget it reaches.
bool DeferredInput::eventFilter(QObject *watched, QEvent *event)
{
    if (!event->spontaneous() || event == m_replaying)
        return false;
    if (watched->isWindowType())
        return IsPointerButtonInput(event) && holdOnWindow(static_cast<QWindow *>(watched), event);
    if (!watched->isWidgetType() || !IsHeldInput(event, !m_held.empty()) || partOfReplay(event))
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (!widget->isEnabled())
        return false; // a greyed control takes nothing, now or later
    if (m_holding()) {
        if (actsAtOnce(widget))
            return false;
    } else if (m_held.empty()) {
        return false;
    }
    hold(watched, event);
    return true;
}

// The copy of a replayed mouse event that goes on to a parent widget, in the same loop level
// (a dialog that the replayed event opened runs a loop of its own, where input is new).
bool DeferredInput::partOfReplay(const QEvent *event) const
{
    return m_replaying && !IsKey(event) && QThread::currentThread()->loopLevel() == m_replayLoopLevel
           && !m_holding();
}

// A press that waits takes its moves and release into the line with it, and a hover waits
// behind what is held (it tells a window frame what the next press grips). Everything else
// goes on to the widget it reaches.
bool DeferredInput::holdOnWindow(QWindow *window, const QEvent *event)
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (!m_holding() && m_held.empty())
            return false;
        const QWidget *target = PressTarget(window, mouse);
        if (!target || !target->isEnabled() || (m_holding() && actsAtOnce(target)))
            return false;
        m_buttonsHeld = true;
    } else if (m_buttonsHeld) {
        m_buttonsHeld = mouse->buttons() != Qt::NoButton;
    } else if (type != QEvent::MouseMove || mouse->buttons() != Qt::NoButton || m_held.empty()) {
        return false;
    }
    hold(window, event);
    return true;
}

void DeferredInput::hold(QObject *target, const QEvent *event)
{
    m_held.push_back({target, IsKey(event), std::unique_ptr<QEvent>(event->clone()), nullptr});
}

// Stop Test and whatever leads to it: the menu bar and its menus, its tool buttons, and a modal
// dialog opened while the transaction runs (the stop's question).
bool DeferredInput::actsAtOnce(const QWidget *target) const
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_modalBefore && (modal == target || modal->isAncestorOf(target)))
        return true;
    if (const auto *button = qobject_cast<const QToolButton *>(target))
        return m_stopTest && button->defaultAction() == m_stopTest;
    for (const QWidget *w = target; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMenu *>(w))
            return true;
    }
    return false;
}

void DeferredInput::customEvent(QEvent *event)
{
    if (event->type() != kReplayEvent)
        return;
    m_replayPosted = false;
    replayOne();
}

// One held item a posted event, the next posted before this one runs: a dialog that the item
// opens receives the rest in its own loop. While a transaction runs nothing is handed on; its
// end posts again.
void DeferredInput::replayOne()
{
    if (m_held.empty() || m_holding())
        return;
    Held item = std::move(m_held.front());
    m_held.pop_front();
    replayLater();
    const QScopedValueRollback handingOn(m_handingOn, true);
    if (item.command) {
        item.command();
        return;
    }
    // A key goes where the focus is now: the input handed on before it has moved the focus
    // as it would have without the wait (a click, a Tab, an editor opened, a dialog).
    QObject *target = item.key ? KeyReceiver() : item.target.data();
    if (!target)
        return; // its window has closed, or no widget takes keys
    const QScopedValueRollback<const QEvent *> replaying(m_replaying, item.event.get());
    const QScopedValueRollback level(m_replayLoopLevel, QThread::currentThread()->loopLevel());
    // notify() keeps the event spontaneous, so the widget takes it as the user's own.
    QCoreApplication::instance()->notify(target, item.event.get());
}

} // namespace halvex
