#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWindow;

namespace halvex {

// A window of the program that closes while it has the keyboard hands it to the window beneath
// (its transient parent, or else the one active before it) before the X server is asked to unmap
// it, with or without a window manager: the server moves the focus straight from one window of the
// program to the other, and keys typed meanwhile reach the program. Left to the X server, the focus
// of a window that has gone reverts to the screen or to the window under the pointer, and a window
// manager then hands it on through a window of its own: a key typed in that moment goes to the
// window manager, the closing window's frame or the screen, and is lost. Should the keyboard still
// be with no window once the window has gone (no window beneath was shown yet), the window beneath
// is asked to be active again. Where the focus went to another window, of this program or another,
// or the closing window did not have it, nothing is done.
class KeyboardBackAfterClose final : public QObject, public QAbstractNativeEventFilter {
public:
    // Whether no window holds the keyboard now (the focus is on the root window, or none).
    using FocusWithNoWindow = std::function<bool()>;
    // Gives the X server's keyboard focus to the window `beneath` where the window `closing` has it.
    using HandOn = std::function<void(uint32_t closing, uint32_t beneath)>;

    KeyboardBackAfterClose(QObject &owner, FocusWithNoWindow focusWithNoWindow, HandOn handOn);
    KeyboardBackAfterClose(const KeyboardBackAfterClose &) = delete;
    KeyboardBackAfterClose &operator=(const KeyboardBackAfterClose &) = delete;
    ~KeyboardBackAfterClose() override;

    // On the X platform: one owned by `owner`, watching the application's windows.
    static void install(QObject &owner);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated(QWindow *window);
    void focusMovedTo(uint32_t window); // 0: to no window of the program
    void closing(const QWindow *window);
    [[nodiscard]] QWindow *windowBeneath(const QWindow *closed) const;

    FocusWithNoWindow m_focusWithNoWindow;
    HandOn m_handOn;
    uint32_t m_focus = 0; // the top-level window that has the X input focus, as the X server told
    QMetaObject::Connection m_focusCloses; // to the window that has the focus hiding
    QList<QPointer<QWindow>> m_activated; // the windows that were active, the latest last
};

} // namespace halvex
