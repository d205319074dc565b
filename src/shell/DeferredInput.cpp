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

namespace halvex {
namespace {

const QEvent::Type kReplayEvent = QEvent::Type(QEvent::registerEventType());

// Input that can start something: held while a transaction runs. A move with a button down
// belongs to the press before it, so it is held whenever input waits.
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
        return inputWaits && static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

bool IsKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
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
    QCoreApplication::postEvent(this, new QEvent(kReplayEvent));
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

// Input reaches the windows first and their widgets next: the widget it reaches decides.
bool DeferredInput::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || !event->spontaneous() || !IsHeldInput(event, !m_held.empty()))
        return false;
    if (event == m_replaying || partOfReplay(event))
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
    QObject *target = item.target.data();
    // A key typed ahead into a window that has since closed or lost the focus to a dialog
    // goes where the focus is now.
    if (item.key && (!target || static_cast<QWidget *>(target)->window() != QApplication::activeWindow()))
        target = QApplication::focusWidget();
    if (!target)
        return; // its window has closed, or no widget takes keys
    const QScopedValueRollback<const QEvent *> replaying(m_replaying, item.event.get());
    const QScopedValueRollback level(m_replayLoopLevel, QThread::currentThread()->loopLevel());
    // notify() keeps the event spontaneous, so the widget takes it as the user's own.
    QCoreApplication::instance()->notify(target, item.event.get());
}

} // namespace halvex
