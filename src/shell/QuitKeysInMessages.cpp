/*
 * Watches every event of the application. When a key pressed inside a message box matches one of
 * the quit action's shortcuts, it closes the main window.
 */
#include "shell/QuitKeysInMessages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace halvex {

QuitKeysInMessages::QuitKeysInMessages(QWidget &window, const QAction *quit)
    : m_window(window)
    , m_quit(quit)
{
    qApp->installEventFilter(this);
}

QuitKeysInMessages::~QuitKeysInMessages()
{
    qApp->removeEventFilter(this);
}

bool QuitKeysInMessages::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_quit || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Only widgets whose top-level window is a message box count; keys in other dialogs pass on.
    if (!qobject_cast<const QMessageBox *>(static_cast<const QWidget *>(watched)->window()))
        return false;
    const QKeySequence pressed(static_cast<const QKeyEvent *>(event)->keyCombination());
    if (!m_quit->shortcuts().contains(pressed))
        return false;
    m_window.close();
    // Returning true uses up the key, so the box never acts on it.
    return true;
}

} // namespace halvex
