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

// What it guarantees, as a user sees it, whatever the pace of the input (typed, or read in one burst
// by a busy machine) and with or without a window manager:
// 1. In order, each once. Keys, clicks, wheel turns and a window manager's close act in the order
//    given; whatever comes behind keys waits until they have acted, and a click arrives as made.
// 2. To the window typed to, or none. Keys typed right after the key that opens a dialog reach the
//    dialog once it has the keyboard; keys typed right after the key that closes a dialog reach,
//    whole and in order, the window that has the keyboard once it has gone. Any other key whose
//    window closes, is covered, or does not get the keyboard within the wait is dropped, never
//    handed to another window.
// 3. Questions. While a command asks its questions (InputRelay::QuestionsInARow: every question,
//    and the commands that ask several, the quit, a close, a save's file and overwrite question),
//    each key goes to the question standing when its turn comes: answers typed at once answer the
//    questions in turn. An answer is final: when it ends the questions, by a key or a click, the
//    keys left and those typed within a second of it, wherever they were typed, reach a dialog that
//    the answer opens or nothing; none reaches a document. Keys left after the key that closed
//    another dialog (a file's name) go on.
// 4. The focus stays the toolkit's: the filter sends no focus events, only the input it holds.
//
// How. The X server sends a key to the window that has its input focus; the toolkit gives it to
// the window that has the focus as its own focus events told it, and drops it where that window is
// blocked by a modal window. This filter of the application's X events decides, for every key, the
// window that carries it out (its aim), and holds keys whose aim cannot take them yet, to send them
// back to the X server one at a time, marked, in their turn:
// - a key typed to a window that a modal window blocks goes to the modal window (typed while it
//   waited for the keyboard); one typed into a pop-up that has closed since goes where keys go now;
// - a key read behind another in one batch of X events waits until the one before it has acted
//   (the toolkit reads a whole batch before it delivers any of it);
// - a key typed to a dialog after the key that closed it (the X server gives a window the keys
//   typed before it has gone) is aimed anew once it has gone; the windows that took keys since the
//   last click are remembered for this;
// - a key whose aim has not yet the toolkit's focus waits: the aim is asked to be active, and the
//   keys go back once it has the focus, or are dropped at the wait's end; while the toolkit's focus
//   still names a window that has closed, keys wait until it has read where the focus went;
// - a close request, a click and a wheel's turn read while keys wait are held behind them. A click
//   comes through the input extension, whose events cannot be sent back: it goes back as the same
//   click in the core protocol's form, and a drag's motions wait behind its press; a wheel's turn
//   goes to its window in the toolkit's own form;
// - the answer that ends questions in a row is the last key or click that went to a message box.
// Where the X server gives the keyboard to a blocked window, the toolkit asks for the modal window
// to be active, stamped with the time of the last event it read; with no window manager between,
// the server ignores that request when another client gave the focus since, and the keyboard would
// stay on a window that takes no keys: the filter then gives the modal window the keyboard itself.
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
        bool withAnswer = false; // left for questions that an answer ended: no document takes it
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
    [[nodiscard]] bool keptFromDocuments(const Held &held, const QWindow *aim) const;
    void clickPasses(const void *event);
    void inputPasses(bool toMessageBox, uint32_t time);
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
        bool messageBox; // a question or a notice: the keys typed after its answer reach only a dialog
        QPointer<QWindow> beneath;
    };
    std::deque<TookKeys> m_tookKeys;
    // The X server's time of the last key or click that went on, where it went to a message box.
    std::optional<uint32_t> m_lastToMessageBox;
    std::optional<uint32_t> m_lastAnswer; // the time of the answer that ended questions in a row
    bool m_keyPassedInBatch = false; // a key was let through in the batch of X events being read
    bool m_goOnPosted = false;
    QPointer<QWindow> m_awaited; // the window asked to be active for the keys waiting
    QMetaObject::Connection m_awaitedHides;
    QTimer m_keyboardWait;
};

} // namespace halvex
