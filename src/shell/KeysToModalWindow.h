#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace halvex {

// Keys typed right after a command that opens a modal window reach that window. Until the window
// manager has given the new window the focus, the X server sends the keys to the window beneath,
// which the modal window blocks and where the toolkit drops them. A key press or release for one
// of the program's top-level windows that the modal window blocks is addressed to the modal
// window instead, so that the toolkit's own key handling (keyboard map, input method, shortcuts)
// gives it to the modal window's focus; while a pop-up menu is open the keys are left alone.
// The toolkit gives a key to the window that had the focus, not to the one the key names, as long
// as it knows of one: while that is a blocked window, the key goes back to the X server behind a
// focus-out of that window, and every key that follows goes the same way until the last one sent
// back has returned, so that none overtakes another.
class KeysToModalWindow final : public QObject, public QAbstractNativeEventFilter {
public:
    using XEvent = std::array<char, 32>;
    // Hands an X event back to the X server, to come back to this program for `window`.
    using Resend = std::function<void(uint32_t window, const XEvent &event)>;

    KeysToModalWindow(QObject &owner, Resend resend);
    KeysToModalWindow(const KeysToModalWindow &) = delete;
    KeysToModalWindow &operator=(const KeysToModalWindow &) = delete;
    ~KeysToModalWindow() override;

    // On the X platform: one owned by `owner`, watching the application's X events.
    static void install(QObject &owner);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool redirect(void *message);
    void keyPasses();
    void goOnSoon();
    void batchEnds();
    static bool modalWindowAwaitsFocus();
    void sendBack(const void *key);

    Resend m_resend;
    uint32_t m_focus = 0; // the window the toolkit gives keys to, as its focus events told
    int m_keysSentBack = 0; // sent back to the X server and not yet returned
    std::deque<XEvent> m_waiting; // keys read behind others, in the order typed
    bool m_keyPassedInBatch = false; // a key was let through in the batch of X events being read
    bool m_batchEndPosted = false;
};

} // namespace halvex
