#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace halvex {

// The keys of the quit command pressed in any other window of the program (a message box, a
// dialog, a pop-up menu) ask `window` to close: such a window holds back the main window's own
// shortcuts, and the quit is not lost; the close then waits for that window's end as any close
// asked under it does. Watches the application for the object's lifetime, which is that of
// `window`, its parent.
class QuitKeysInDialogs final : public QObject {
public:
    QuitKeysInDialogs(QWidget &window, const QAction *quit);
    ~QuitKeysInDialogs() override;
    QuitKeysInDialogs(const QuitKeysInDialogs &) = delete;
    QuitKeysInDialogs &operator=(const QuitKeysInDialogs &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const QAction *m_quit;
};

} // namespace halvex
