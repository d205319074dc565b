#pragma once

#include "app/InputRelay.h"

#include <QAbstractNativeEventFilter>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class QWindow;

namespace halvex {

// Each key reaches the window it was typed to, or none. The X server sends a key to the window
// that has its input focus; the toolkit gives it to the window that has the focus as its own focus
// events told it, and drops it where that window is blocked by a modal window. This filter of the
// application's X events decides, for every key, the window that carries it out (its aim):
// - the window the key was typed to; a key typed into a pop-up menu that has closed since belongs
//   to the window the menu stood on;
// - a key typed to a window that a modal window blocks goes to the modal window: typed while the
//   modal window waited for the keyboard, it was meant for it;
// - a key read behind another in one batch of X events is decided only once the one before it
//   has done what it does (the toolkit reads a whole batch before it delivers any of it): keys
//   typed at once after the key that opens a dialog reach that dialog;
// - a pop-up that opens on the aim while a key is on its way (a line's completions, shown once
//   its folder has been read) takes the key for it, as one typed then; one that closes meanwhile
//   lets the key wait until the aim has the keyboard back;
// - a key typed to a dialog after the key that closed it (the X server gives the dialog the keys
//   typed before it has gone) goes on to the window that has the keyboard once it has gone, as
//   keys typed ahead do; after a message box's answer it is dropped.
// A window manager's request to close a window, a click (a press or release of the left, middle or
// right button) and a turn of the wheel, that come while keys typed before them are held wait
// behind them, and go back to the X server in their turn (a wheel's turn, which the toolkit takes
// only from the input extension, goes to its window in the toolkit's form): the keys act first, as
// typed, and a click never takes the keyboard from the cell or box they were typed to before they
// have arrived there. A click comes
// through the input extension, whose events the X server sends on only as they are: it goes back
// once, as the same click in the core protocol's form, which the toolkit takes alike; the motions
// of a drag wait behind its press.
// While the program asks questions in a row (InputRelay::QuestionsInARow: the quit's, a close's, a
// save's overwrite question), every key waits its turn and goes to the question standing then: an
// answer typed together with the one before reaches the next question. Keys left when the
// questions end after an answer are dropped, and so are those typed within a second of it; left
// after the key that closed another dialog (a file's name), they go on.
// A key whose aim has not yet the toolkit's focus waits: the aim is asked to be active, and the
// keys waiting go back to the X server one at a time, in the order typed, once it has the focus.
// A key never waits past its aim: when the aim closes (but for a key typed after the one that
// closed it), a modal window opens over it, or it has not got the keyboard within the wait limit,
// the key is dropped, never handed to another window.
// The focus stays the toolkit's: the filter sends no focus events, only the keys it holds. Where
// the X server gives the keyboard to a blocked window, the toolkit asks for the modal window to be
// active, stamped with the time of the last event it read; with no window manager between, the
// server ignores that request when another client gave the focus since ("now"), and the keyboard
// would stay on a window that takes no keys, also after the modal window has closed: the filter
// then gives the modal window the keyboard itself.
class KeysToModalWindow final : public InputRelay, public QAbstractNativeEventFilter {
public:
    using XEvent = std::array<char, 32>;
    // Hands an X event back to the X server, to come back to this program for `window`.
    using Resend = std::function<void(uint32_t window, const XEvent &event)>;
    // Gives the X server's keyboard focus to `window` now, where no window manager gives it.
    using GiveFocus = std::function<void(uint32_t window)>;
    // What tells the events apart: the atoms of a window manager's request to close a window, and
    // the major opcode of the input extension (0 where the X server has none).
    struct XCodes {
        uint32_t protocols = 0; // WM_PROTOCOLS
        uint32_t deleteWindow = 0; // WM_DELETE_WINDOW
        uint8_t inputExtension = 0; // XInputExtension
    };

    // `keyboardWait`: how long a key waits for its window to get the keyboard.
    KeysToModalWindow(QObject &owner, Resend resend, GiveFocus giveFocus, XCodes codes,
                      std::chrono::milliseconds keyboardWait);
    KeysToModalWindow(const KeysToModalWindow &) = delete;
    KeysToModalWindow &operator=(const KeysToModalWindow &) = delete;
    ~KeysToModalWindow() override;

    // On the X platform: one owned by `owner`, watching the application's X events.
    static void install(QObject &owner);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether keys, clicks or close requests are on their way back from the X server, or held
    // and free to go on now.
    [[nodiscard]] bool relaying() const override;

protected:
    void questionsInARowEnded() override;

private:
    enum class Kind {
        Key,
        CloseRequest, // a window manager's request to close `typedTo`
        Pointer,      // a button's press or release, or a motion, in `typedTo`, in the core protocol's form
        Wheel,        // a turn of the wheel over `typedTo`: its button's release, in the core protocol's form
    };
    // A key held back, with what is known of where it was typed when it was read.
    struct Held {
        XEvent event;
        QPointer<QWindow> typedTo; // null where that window had gone when the key was read
        bool typedToPopup = false; // ... or was a pop-up (a menu, a list)
        QPointer<QWindow> aim; // decided when read where the window was blocked, else when it goes on
        uint32_t aimWindow = 0; // the aim's X window, known also once the aim has gone
        bool aimed = false;
        bool forQuestion = false; // read while questions are asked in a row: for the one standing when it goes on
        Kind kind = Kind::Key;
    };

    bool key(void *message);
    bool closeRequest(void *message);
    bool pointer(void *message);
    bool inputExtensionPointer(const void *message);
    bool holdPointer(const XEvent &event, uint32_t window, Kind kind = Kind::Pointer);
    [[nodiscard]] bool clickOnItsWay() const;
    void followFocus(uint8_t type, const void *message);
    [[nodiscard]] Held describe(const void *key) const;
    [[nodiscard]] QWindow *aimNow(const Held &held) const;
    [[nodiscard]] QWindow *afterClosingKey(uint32_t closed) const;
    static void aimAt(Held &held, QWindow *aim);
    [[nodiscard]] static QWindow *current(QWindow *aim);
    [[nodiscard]] bool takesKeysNow(const QWindow *aim) const;
    [[nodiscard]] bool focusOnAClosedWindow() const;
    [[nodiscard]] bool reachable(const QWindow *aim) const;
    void hold(Held held);
    void keyPasses(QWindow *to, uint32_t time);
    [[nodiscard]] bool typedWithTheLastAnswer(uint32_t time) const;
    void clickPasses(const void *event);
    void goOnSoon();
    void goOn();
    bool sendNext();
    [[nodiscard]] bool waitsForNextQuestion() const;
    void awaitKeyboard(QWindow *aim);
    void stopAwaiting();
    void keyboardWaitEnds();
    void sendBack(const Held &held);

    Resend m_resend;
    GiveFocus m_giveFocus;
    XCodes m_codes;
    QPointer<QWindow> m_toolkitFocus; // where the toolkit gives keys, as the focus events told it
    std::deque<Held> m_held; // in the order typed
    // What was sent back and has not yet returned, with the window it was sent to.
    struct InFlight {
        QPointer<QWindow> to;
        Kind kind;
    };
    std::deque<InFlight> m_inFlight;
    std::deque<uint32_t> m_popups; // pop-up windows mapped lately, which may have gone since
    // The windows that took keys since the last click, the latest last: one that has gone since
    // closed behind the last key it took.
    struct TookKeys {
        uint32_t window;
        bool messageBox; // a question or a notice: the keys typed after its answer are dropped
        QPointer<QWindow> beneath;
    };
    std::deque<TookKeys> m_tookKeys;
    uint32_t m_lastKeyTime = 0; // the X server's time of the last key that went on
    std::optional<uint32_t> m_lastAnswer; // the time of the answer that ended questions in a row
    bool m_keyPassedInBatch = false; // a key was let through in the batch of X events being read
    bool m_goOnPosted = false;
    QPointer<QWindow> m_awaited; // the window asked to be active for the keys waiting
    QMetaObject::Connection m_awaitedHides;
    QTimer m_keyboardWait;
};

} // namespace halvex
