#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWindow;

namespace halvex {

// A window of the program that closes while it has the keyboard hands it to the window beneath.
// A window manager does that itself; on a display without one the X server gives the focus to
// the screen (the root window), where keys reach no window of the program until a click. When a
// top-level window that had the X input focus hides and the keyboard is then with no window at
// all, the window it stood over (its transient parent, or else the one active before it) is asked
// to be active again. Where the focus went to another window, of this program or another, or the
// hidden window did not have it, nothing is done.
class KeyboardBackAfterClose final : public QObject, public QAbstractNativeEventFilter {
public:
    // Whether no window holds the keyboard now (the focus is on the root window, or none).
    using FocusWithNoWindow = std::function<bool()>;

    KeyboardBackAfterClose(QObject &owner, FocusWithNoWindow focusWithNoWindow);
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
    [[nodiscard]] QWindow *windowBeneath(const QWindow *closed) const;

    FocusWithNoWindow m_focusWithNoWindow;
    uint32_t m_focus = 0; // the top-level window that has the X input focus, as the X server told
    QList<QPointer<QWindow>> m_activated; // the windows that were active, the latest last
};

} // namespace halvex
