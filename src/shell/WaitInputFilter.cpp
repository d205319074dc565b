/*
 * Filters every user-input event of the application while the object lives. It lets through only
 * input aimed at a modal dialog opened after it, at a tool button of the stop action, or at menus
 * and the menu bar. All other input is swallowed.
 */
#include "shell/WaitInputFilter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace halvex {
namespace {

// Only these event types count as input; paint, focus, timer and all other events always pass.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

WaitInputFilter::WaitInputFilter(const QAction *stopTest)
    : m_stopTest(stopTest)
    , m_modalBefore(QApplication::activeModalWidget())
{
    qApp->installEventFilter(this);
}

WaitInputFilter::~WaitInputFilter()
{
    qApp->removeEventFilter(this);
}

// Input reaches the windows first and their widgets next: only the widget decides.
bool WaitInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    // Returning true drops the event.
    return !reachesStop(static_cast<const QWidget *>(watched));
}

bool WaitInputFilter::reachesStop(const QWidget *target) const
{
    const QWidget *modal = QApplication::activeModalWidget();
    // A child of the new modal, such as one of its buttons, is let through too.
    if (modal && modal != m_modalBefore && (modal == target || modal->isAncestorOf(target)))
        return true;
    // A tool button is judged by its action alone: any other tool button is blocked, even one on a
    // menu bar.
    if (const auto *button = qobject_cast<const QToolButton *>(target))
        return m_stopTest && button->defaultAction() == m_stopTest;
    // Walks up through the parents, so the items of a menu and the children of the bar are let
    // through.
    for (const QWidget *w = target; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMenu *>(w))
            return true;
    }
    return false;
}

} // namespace halvex
