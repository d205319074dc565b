#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace halvex {

// While it lives, the keys of the quit command pressed in a message box ask `window` to close:
// the box holds back the window's own shortcuts, and the quit is not lost. Installed on the
// application for the object's lifetime.
class QuitKeysInMessages final : public QObject {
public:
    QuitKeysInMessages(QWidget &window, const QAction *quit);
    ~QuitKeysInMessages() override;
    QuitKeysInMessages(const QuitKeysInMessages &) = delete;
    QuitKeysInMessages &operator=(const QuitKeysInMessages &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const QAction *m_quit;
};

} // namespace halvex
