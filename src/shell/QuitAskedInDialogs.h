#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QAction;
class QWidget;

namespace halvex {

// A quit asked while another window of the program stands is not lost:
// - the keys of the quit command pressed in any other window (a message box, a dialog, a pop-up
//   menu), which holds back the main window's own shortcuts, ask `window` to close;
// - the window manager's close request for `window` (its close button) while a modal box blocks
//   it, which the toolkit drops, asks it to close too.
// The close then waits for that box's end as any close asked under it does. Watches the
// application for the object's lifetime, which is that of `window`, its parent.
class QuitAskedInDialogs final : public QObject, public QAbstractNativeEventFilter {
public:
    QuitAskedInDialogs(QWidget &window, const QAction *quit);
    ~QuitAskedInDialogs() override;
    QuitAskedInDialogs(const QuitAskedInDialogs &) = delete;
    QuitAskedInDialogs &operator=(const QuitAskedInDialogs &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const QAction *m_quit;
    // The X atoms of the window manager's close request; 0 off X.
    uint32_t m_protocolsAtom = 0;
    uint32_t m_deleteAtom = 0;
};

} // namespace halvex
