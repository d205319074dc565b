#include "shell/QuitKeysInDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace halvex {

QuitKeysInDialogs::QuitKeysInDialogs(QWidget &window, const QAction *quit)
    : QObject(&window)
    , m_window(window)
    , m_quit(quit)
{
    qApp->installEventFilter(this);
}

QuitKeysInDialogs::~QuitKeysInDialogs()
{
    qApp->removeEventFilter(this);
}

// A key that a shortcut took never arrives as a key press: only the keys the window they were
// pressed in left to its widgets come here.
bool QuitKeysInDialogs::eventFilter(QObject *watched, QEvent *event)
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

} // namespace halvex
