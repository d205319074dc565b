#include "shell/KeysToModalWindow.h"

#include "shell/XConnection.h"
#include "shell/XPointerEvents.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace halvex {
namespace {

// Set in the type of an event that came through the X server from a client.
constexpr uint8_t kSynthetic = 0x80;
// Marks the keys and clicks sent back here, in the byte the X protocol leaves unused, and the close
// requests, in a word of the message that the request leaves unused.
constexpr uint8_t kSentBack = 0x5a;
constexpr uint32_t kCloseSentBack = 0x5a5a5a5a;
// Pop-up windows remembered, to know a key typed into one that has gone since, and windows that
// took keys.
constexpr size_t kWindowsRemembered = 16;
// How long keys wait for a modal window to get the keyboard: a window manager gives it within
// moments, and within seconds on a machine too busy to run it.
constexpr std::chrono::milliseconds kKeyboardWait{20000};
// Keys typed this soon after the answer that ends questions in a row were typed at once with it,
// before the user could see that no question followed.
constexpr uint32_t kTypedAtOnceMs = 1000;

static_assert(sizeof(xcb_key_press_event_t) == sizeof(KeysToModalWindow::XEvent), "a key event is a whole X event");
static_assert(sizeof(xcb_button_press_event_t) == sizeof(KeysToModalWindow::XEvent), "so is a click");
// A key and a click share one layout in the core protocol: the window they go to and the mark of
// one sent back stand in the same place.
static_assert(offsetof(xcb_key_press_event_t, event) == offsetof(xcb_button_press_event_t, event)
                  && offsetof(xcb_key_press_event_t, pad0) == offsetof(xcb_button_press_event_t, pad0),
              "a key's and a click's window and mark");
// So do a click and a motion.
static_assert(sizeof(xcb_motion_notify_event_t) == sizeof(xcb_button_press_event_t)
                  && offsetof(xcb_motion_notify_event_t, pad0) == offsetof(xcb_button_press_event_t, pad0),
              "a motion's layout");

bool IsPopup(const QWindow *window)
{
    return window->type() == Qt::Popup;
}

// A window that takes keys of its own, not a document's: a modal dialog or a pop-up.
bool IsDialog(const QWindow *window)
{
    return IsPopup(window) || window->modality() != Qt::NonModal;
}

// A question or a notice of the program.
bool IsMessageBox(const QWindow *window)
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [window](const QWidget *widget) {
        return widget->windowHandle() == window && qobject_cast<const QMessageBox *>(widget);
    });
}

xcb_button_press_event_t ButtonEvent(const KeysToModalWindow::XEvent &event)
{
    xcb_button_press_event_t button;
    std::memcpy(&button, event.data(), sizeof button);
    return button;
}

// The window a key or a click was read for.
uint32_t EventWindow(const KeysToModalWindow::XEvent &event)
{
    return ButtonEvent(event).event;
}

// All the program's windows but the modal window itself and those that stand on it. A pop-up
// (a line's completions, a menu) is never blocked: it opens from the window that takes input,
// and the toolkit gives it the keyboard whatever it names as its parent.
bool BlockedBy(const QWindow *window, const QWindow *modal)
{
    if (IsPopup(window))
        return false;
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == modal)
            return false;
    }
    return true;
}

QWindow *ActivePopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

// The question that takes keys now, or a pop-up open on it.
QWindow *QuestionStanding()
{
    QWindow *popup = ActivePopup();
    return popup ? popup : QGuiApplication::modalWindow();
}

// The input extension's major opcode, 0 where the X server has none.
uint8_t InputExtension(xcb_connection_t *connection)
{
    static constexpr char kName[] = "XInputExtension";
    xcb_query_extension_reply_t *reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

// Whether a window manager takes the requests to activate a window, as the toolkit then sends
// them to it rather than to the X server.
bool WindowManagerActivates(xcb_connection_t *connection)
{
    const xcb_atom_t activeWindow = InternAtom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const auto *end = atoms + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    const bool found = std::find(atoms, end, activeWindow) != end;
    std::free(reply);
    return found;
}

} // namespace

KeysToModalWindow::KeysToModalWindow(QObject &owner, Resend resend, GiveFocus giveFocus, XCodes codes,
                                     std::chrono::milliseconds keyboardWait)
    : InputRelay(&owner)
    , m_resend(std::move(resend))
    , m_giveFocus(std::move(giveFocus))
    , m_codes(codes)
{
    m_keyboardWait.setSingleShot(true);
    m_keyboardWait.setInterval(keyboardWait);
    connect(&m_keyboardWait, &QTimer::timeout, this, &KeysToModalWindow::keyboardWaitEnds);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeysToModalWindow::goOnSoon);
}

KeysToModalWindow::~KeysToModalWindow()
{
    qApp->removeNativeEventFilter(this);
}

void KeysToModalWindow::install(QObject &owner)
{
    xcb_connection_t *connection = XConnection();
    if (!connection)
        return;
    // With no event mask the X server gives the event to the window's creator: this program.
    const auto resend = [connection](uint32_t window, const XEvent &event) {
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, event.data());
        xcb_flush(connection);
    };
    const auto giveFocus = [connection](uint32_t window) {
        if (!WindowManagerActivates(connection))
            GiveInputFocus(connection, window);
    };
    const XCodes codes{InternAtom(connection, "WM_PROTOCOLS"), InternAtom(connection, "WM_DELETE_WINDOW"),
                       InputExtension(connection)};
    auto *filter = new KeysToModalWindow(owner, resend, giveFocus, codes, kKeyboardWait);
    qApp->installNativeEventFilter(filter);
}

bool KeysToModalWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const uint8_t type = static_cast<const xcb_generic_event_t *>(message)->response_type & ~kSynthetic;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
        return key(message);
    if (type == XCB_CLIENT_MESSAGE)
        return closeRequest(message);
    if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE || type == XCB_MOTION_NOTIFY)
        return pointer(message);
    if (type == XCB_GE_GENERIC)
        return inputExtensionPointer(message);
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        followFocus(type, message);
    } else if (type == XCB_MAP_NOTIFY) {
        const auto *map = static_cast<const xcb_map_notify_event_t *>(message);
        if (map->override_redirect) {
            m_popups.push_back(map->window);
            if (m_popups.size() > kWindowsRemembered)
                m_popups.pop_front();
        }
    }
    return false;
}

// As the toolkit reads them: a focus-out leaves it with no focus window, whichever window it
// names; a focus-in of a blocked window only asks the modal window to be active, and the modal
// window is given the keyboard (see the class).
void KeysToModalWindow::followFocus(uint8_t type, const void *message)
{
    const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
    QWindow *window = TopLevelWindow(focus->event);
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || !window)
        return;
    if (type == XCB_FOCUS_OUT) {
        m_toolkitFocus = nullptr;
        if (!m_held.empty())
            goOnSoon();
        return;
    }
    const QWindow *modal = QGuiApplication::modalWindow();
    if (modal && BlockedBy(window, modal)) {
        if (modal->isExposed())
            m_giveFocus(uint32_t(modal->winId()));
        return;
    }
    m_toolkitFocus = window;
    if (!m_held.empty())
        goOnSoon();
}

bool KeysToModalWindow::key(void *message)
{
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    const bool returned = (key->response_type & kSynthetic) && key->pad0 == kSentBack && !m_inFlight.empty();
    if (returned) {
        QWindow *aim = current(m_inFlight.front().to);
        m_inFlight.pop_front();
        goOnSoon();
        // Its window closed or was covered on the way: the key is dropped.
        if (!reachable(aim))
            return true;
        if (focusOnAClosedWindow()) { // it waits, ahead of the others, to be decided again
            m_held.push_front(describe(key));
            return true;
        }
        if (aim == QGuiApplication::modalWindow() && !takesKeysNow(aim)) {
            // A pop-up of the window closed on the way and has not yet given the keyboard back:
            // the key waits for it, ahead of the others. Any other window has taken the
            // keyboard from the aim: the key is dropped.
            if (m_toolkitFocus && IsPopup(m_toolkitFocus)) {
                Held held = describe(key);
                aimAt(held, aim);
                m_held.push_front(std::move(held));
            }
            return true;
        }
        key->event = uint32_t(aim->winId());
        keyPasses(aim, key->time);
        return false;
    }
    if (!typedWithTheLastAnswer(key->time))
        m_lastAnswer.reset(); // the keys typed later are the user's next
    Held held = describe(key);
    if (held.forQuestion || !m_inFlight.empty() || !m_held.empty() || m_keyPassedInBatch || focusOnAClosedWindow()) {
        hold(std::move(held));
        return true;
    }
    QWindow *aim = aimNow(held);
    if (!aim)
        return true; // typed to a window that has closed since
    if (aim == QGuiApplication::modalWindow() && !takesKeysNow(aim)) {
        aimAt(held, aim);
        hold(std::move(held));
        return true;
    }
    if (keptFromDocuments(held, aim))
        return true;
    if (aim != held.typedTo && !IsPopup(aim))
        key->event = uint32_t(aim->winId());
    keyPasses(aim, key->time);
    return false;
}

// A close request read while keys typed before it wait would overtake them: it waits behind them.
// Back in its turn, it goes on, marked no more.
bool KeysToModalWindow::closeRequest(void *message)
{
    auto *request = static_cast<xcb_client_message_event_t *>(message);
    if (request->format != 32 || request->type != m_codes.protocols || request->data.data32[0] != m_codes.deleteWindow)
        return false;
    if (request->data.data32[4] == kCloseSentBack && !m_inFlight.empty()) {
        request->data.data32[4] = 0;
        m_inFlight.pop_front();
        goOnSoon();
        return false;
    }
    if (m_held.empty() && m_inFlight.empty())
        return false;
    Held held;
    std::memcpy(held.event.data(), request, held.event.size());
    held.typedTo = TopLevelWindow(request->window);
    held.kind = Kind::CloseRequest;
    hold(std::move(held));
    return true;
}

// A click or a motion in the core protocol's form: one sent back here goes on, marked no more; a
// click read while keys typed before it wait, waits behind them.
bool KeysToModalWindow::pointer(void *message)
{
    auto *button = static_cast<xcb_button_press_event_t *>(message);
    if ((button->response_type & kSynthetic) && button->pad0 == kSentBack && !m_inFlight.empty()) {
        button->pad0 = 0;
        m_inFlight.pop_front();
        clickPasses(button);
        goOnSoon();
        return false;
    }
    if ((button->response_type & ~kSynthetic) == XCB_MOTION_NOTIFY || !IsClickButton(button->detail))
        return false;
    XEvent event;
    std::memcpy(event.data(), button, event.size());
    if (holdPointer(event, button->event))
        return true;
    clickPasses(button);
    return false;
}

// A click or a motion through the input extension, as the toolkit takes the pointer: one read while
// keys typed before it wait, waits behind them, to go back in the core protocol's form, so that a
// click, a double-click or a drag arrives as it was made. The extension reports each twice where
// the toolkit also listens to the physical pointers: for the pointer on the screen (the master
// device), and for the device that moved it, which the toolkit passes over; only the first counts.
// A click that a touch makes goes on as it comes. A turn of the wheel, which the toolkit takes at
// its button's release, waits behind keys as a click does.
bool KeysToModalWindow::inputExtensionPointer(const void *message)
{
    const auto *event = static_cast<const xcb_ge_generic_event_t *>(message);
    if (m_codes.inputExtension == 0 || event->extension != m_codes.inputExtension
        || (event->event_type != XCB_INPUT_BUTTON_PRESS && event->event_type != XCB_INPUT_BUTTON_RELEASE
            && event->event_type != XCB_INPUT_MOTION))
        return false;
    const auto *pointer = static_cast<const xcb_input_button_press_event_t *>(message);
    const bool click = event->event_type != XCB_INPUT_MOTION;
    const bool wheel = click && IsWheelButton(pointer->detail);
    if (!FromMasterPointer(*pointer) || (click && !wheel && !IsClickButton(pointer->detail))
        || (wheel && event->event_type != XCB_INPUT_BUTTON_RELEASE)
        || (pointer->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED))
        return false;
    const xcb_button_press_event_t core = CorePointerEvent(*pointer);
    XEvent bytes;
    std::memcpy(bytes.data(), &core, sizeof core);
    if (holdPointer(bytes, core.event, wheel ? Kind::Wheel : Kind::Pointer))
        return true;
    clickPasses(&core);
    return false;
}

// A click or a wheel's turn waits behind the keys before it; a motion only behind a click, as part of
// a drag.
bool KeysToModalWindow::holdPointer(const XEvent &event, uint32_t window, Kind kind)
{
    const bool motion = event[0] == XCB_MOTION_NOTIFY;
    if ((m_held.empty() && m_inFlight.empty()) || (motion && !clickOnItsWay()))
        return false;
    QWindow *typedTo = TopLevelWindow(window);
    if (!typedTo)
        return false;
    Held held;
    held.event = event;
    held.typedTo = typedTo;
    held.kind = kind;
    hold(std::move(held));
    return true;
}

// A click that goes on to the toolkit: the keys typed after it no longer follow a key that closed
// a window.
void KeysToModalWindow::clickPasses(const void *event)
{
    const auto *button = static_cast<const xcb_button_press_event_t *>(event);
    const uint8_t type = button->response_type & ~kSynthetic;
    if ((type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE) || !IsClickButton(button->detail))
        return;
    if (type == XCB_BUTTON_PRESS)
        m_tookKeys.clear();
    const QWindow *window = TopLevelWindow(button->event);
    inputPasses(window && IsMessageBox(window), button->time);
}

// The last key or click that went on: one that went to a message box may be the answer that ends
// the questions.
void KeysToModalWindow::inputPasses(bool toMessageBox, uint32_t time)
{
    m_lastToMessageBox = toMessageBox ? std::optional<uint32_t>(time) : std::nullopt;
}

// Whether a click (or a drag's motion behind it) is held or on its way back.
bool KeysToModalWindow::clickOnItsWay() const
{
    const auto pointer = [](const auto &event) { return event.kind == Kind::Pointer; };
    return std::any_of(m_held.begin(), m_held.end(), pointer) || std::any_of(m_inFlight.begin(), m_inFlight.end(), pointer);
}

KeysToModalWindow::Held KeysToModalWindow::describe(const void *key) const
{
    Held held;
    std::memcpy(held.event.data(), key, held.event.size());
    const uint32_t id = static_cast<const xcb_key_press_event_t *>(key)->event;
    QWindow *window = TopLevelWindow(id);
    held.typedTo = window;
    held.typedToPopup = window ? IsPopup(window) : std::find(m_popups.begin(), m_popups.end(), id) != m_popups.end();
    // Typed while questions are asked in a row: for the question that stands when its turn comes,
    // whichever window the X server gave it to (the answer before it may close that one).
    if (askingQuestionsInARow()) {
        held.forQuestion = true;
        return held;
    }
    // Typed while the modal window waited for the keyboard: it was meant for the modal window.
    QWindow *modal = QGuiApplication::modalWindow();
    if (window && !held.typedToPopup && modal && BlockedBy(window, modal))
        aimAt(held, modal);
    return held;
}

// The window that carries the key out, judged now; null where it has closed. An open pop-up
// takes the keys; a key typed into a pop-up that has closed since goes where keys go now.
QWindow *KeysToModalWindow::aimNow(const Held &held) const
{
    if (QWindow *popup = ActivePopup())
        return popup;
    QWindow *modal = QGuiApplication::modalWindow();
    QWindow *window = held.typedTo;
    if (held.typedToPopup)
        window = modal ? modal : QGuiApplication::focusWindow();
    if (window && window->isVisible())
        return modal && BlockedBy(window, modal) ? modal : window;
    if (!held.typedToPopup)
        return afterClosingKey(EventWindow(held.event));
    // No window has the keyboard yet: the key goes to the window the pop-up stood on (the last that
    // took keys) or, where that has gone with it (a name's completions with their dialog), on as a
    // key typed after its closing key.
    const uint32_t owner = m_tookKeys.empty() ? 0 : m_tookKeys.back().window;
    QWindow *standing = TopLevelWindow(owner);
    return standing && standing->isVisible() ? standing : afterClosingKey(owner);
}

// Where a key meant for the window `closed`, which has gone, goes now. Typed after the key that
// closed it, it goes on to the window that has the keyboard once it has gone, as keys typed ahead
// do: the pop-up or the modal window that stands now, the focus window, or else the window it stood
// over (the toolkit gives a key to the window it names while it has no focus window). After a
// message box's answer only a dialog takes it; where none stands, and for a window that closed
// otherwise, it is dropped (null).
QWindow *KeysToModalWindow::afterClosingKey(uint32_t closed) const
{
    const auto took = std::find_if(m_tookKeys.begin(), m_tookKeys.end(),
                                   [closed](const TookKeys &window) { return window.window == closed; });
    if (closed == 0 || took == m_tookKeys.end())
        return nullptr;
    if (QWindow *popup = ActivePopup())
        return popup;
    if (QWindow *modal = QGuiApplication::modalWindow())
        return modal;
    if (took->messageBox)
        return nullptr; // a box's answer is final: what follows it reaches a dialog or nothing
    if (QWindow *focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return focus;
    // The keyboard not yet back: the window it stood over, or the last that took keys before it.
    for (QWindow *window = took->beneath; window; window = window->transientParent()) {
        if (window->isVisible())
            return window;
    }
    for (auto before = std::make_reverse_iterator(took); before != m_tookKeys.rend(); ++before) {
        QWindow *window = TopLevelWindow(before->window);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

void KeysToModalWindow::aimAt(Held &held, QWindow *aim)
{
    held.aim = aim;
    held.aimWindow = aim && aim->handle() ? uint32_t(aim->winId()) : 0;
    held.aimed = true;
}

// A pop-up (a menu, a line's completions) takes keys for the window it stands on: once it has
// closed, the keys meant for it go where keys go now, as one typed into it after it closed.
QWindow *KeysToModalWindow::current(QWindow *aim)
{
    if (!aim || !IsPopup(aim) || ActivePopup() == aim)
        return aim;
    if (QWindow *popup = ActivePopup())
        return popup;
    QWindow *modal = QGuiApplication::modalWindow();
    return modal ? modal : QGuiApplication::focusWindow();
}

// Whether a key given to the toolkit now reaches `aim`: the toolkit gives keys to its focus
// window, or, having none, to the window the key names. A pop-up open on the aim (its line's
// completions, shown while the key was on its way) has the keyboard for it and takes the key as
// one typed now.
bool KeysToModalWindow::takesKeysNow(const QWindow *aim) const
{
    if (IsPopup(aim))
        return true;
    if (m_toolkitFocus && IsPopup(m_toolkitFocus))
        return ActivePopup() == m_toolkitFocus;
    return m_toolkitFocus == aim || (!m_toolkitFocus && QGuiApplication::focusWindow() == aim);
}

// The toolkit gives keys to its focus window until it reads that the focus has left it: one that
// has closed since would swallow them, so keys wait until the toolkit knows where the keyboard went.
bool KeysToModalWindow::focusOnAClosedWindow() const
{
    return m_toolkitFocus && !m_toolkitFocus->isVisible();
}

// Whether `aim` can still take the keys meant for it: it stands, and no modal window opened over
// it since (the keys were not typed to that one).
bool KeysToModalWindow::reachable(const QWindow *aim) const
{
    if (!aim || !aim->isVisible())
        return false;
    if (IsPopup(aim))
        return ActivePopup() == aim;
    const QWindow *modal = QGuiApplication::modalWindow();
    return !modal || !BlockedBy(aim, modal);
}

void KeysToModalWindow::hold(Held held)
{
    m_held.push_back(std::move(held));
    goOnSoon();
}

// The toolkit reads the X events that have come in one batch before it delivers the keys among
// them. A key read behind another in the same batch therefore waits until that one has done
// what it does (a menu closed, a window opened by its command), and then goes back to the X
// server, to be read in a later batch as a key typed more slowly would be; one key at a time,
// in the order typed. The event loop takes posted events between two batches.
void KeysToModalWindow::keyPasses(QWindow *to, uint32_t time)
{
    m_keyPassedInBatch = true;
    goOnSoon();
    if (IsPopup(to)) {
        inputPasses(false, time);
        return;
    }
    // Whether the window is a message box is asked once, as it first takes keys.
    const uint32_t window = uint32_t(to->winId());
    if (m_tookKeys.empty() || m_tookKeys.back().window != window) {
        m_tookKeys.push_back({window, IsMessageBox(to), to->transientParent()});
        if (m_tookKeys.size() > kWindowsRemembered)
            m_tookKeys.pop_front();
    }
    inputPasses(m_tookKeys.back().messageBox, time);
}

// Keys typed for questions that no longer come go where keys go now. After an answer (the last key
// or click went to a message box) or a click, they were typed with it: a dialog the answer opens
// takes them, a document never does. After the key that closed another dialog (a file name's
// Return) they go on as keys typed after it.
void KeysToModalWindow::questionsInARowEnded()
{
    m_lastAnswer = m_lastToMessageBox;
    const bool answered = m_lastAnswer || m_tookKeys.empty();
    for (Held &held : m_held) {
        if (!std::exchange(held.forQuestion, false))
            continue;
        held.aimed = false;
        held.withAnswer = answered;
    }
    goOnSoon();
}

// Whether a key typed at `time` came with the answer that ended the last questions, within a
// second of it, before the user could see what the answer did.
bool KeysToModalWindow::typedWithTheLastAnswer(uint32_t time) const
{
    return m_lastAnswer && uint32_t(time - *m_lastAnswer) < kTypedAtOnceMs;
}

// A key typed with an answer never reaches a document, the one asked about or another: a dialog
// that the answer opened takes it, or none.
bool KeysToModalWindow::keptFromDocuments(const Held &held, const QWindow *aim) const
{
    return held.kind == Kind::Key && (held.withAnswer || typedWithTheLastAnswer(ButtonEvent(held.event).time))
           && !IsDialog(aim);
}

void KeysToModalWindow::goOnSoon()
{
    if (m_goOnPosted)
        return;
    m_goOnPosted = true;
    QMetaObject::invokeMethod(this, [this] { goOn(); }, Qt::QueuedConnection);
}

void KeysToModalWindow::goOn()
{
    m_goOnPosted = false;
    m_keyPassedInBatch = false;
    if (!sendNext())
        stopAwaiting();
    if (!relaying())
        Q_EMIT settled();
}

// Sends the next event held back to the X server where it may go now; whether the keys wait for
// their window to get the keyboard.
bool KeysToModalWindow::sendNext()
{
    while (m_inFlight.empty() && !m_held.empty()) {
        if (waitsForNextQuestion())
            return false;
        Held &next = m_held.front();
        if (next.kind == Kind::Wheel) {
            const Held turn = std::move(next);
            m_held.pop_front();
            if (turn.typedTo)
                TurnWheel(ButtonEvent(turn.event), *turn.typedTo);
            continue;
        }
        if (next.kind != Kind::Key) {
            const Held request = std::move(next);
            m_held.pop_front();
            if (!request.typedTo)
                continue; // its window has gone
            sendBack(request);
            return false;
        }
        if (focusOnAClosedWindow())
            return true; // decided once the toolkit knows where the keyboard went
        if (!next.aimed) {
            // Read before questions began to be asked in a row, behind the key that began them.
            next.forQuestion = next.forQuestion || askingQuestionsInARow();
            aimAt(next, next.forQuestion ? QuestionStanding() : aimNow(next));
        }
        QWindow *aim = current(next.aim);
        if (!aim || !aim->isVisible())
            aim = afterClosingKey(next.aimWindow);
        if (aim != next.aim)
            aimAt(next, aim);
        if (!reachable(aim) || keptFromDocuments(next, aim)) {
            m_held.pop_front();
            continue;
        }
        if (aim == QGuiApplication::modalWindow() && !takesKeysNow(aim)) {
            awaitKeyboard(aim);
            return true;
        }
        sendBack(next);
        m_held.pop_front();
        return false;
    }
    return false;
}

// Keys that wait for their window to get the keyboard, or for the next question, wait on the
// window system or the user, not on the relay.
bool KeysToModalWindow::relaying() const
{
    if (!m_inFlight.empty())
        return true;
    return !m_held.empty() && !m_awaited && !waitsForNextQuestion();
}

// Between two questions asked in a row, the keys typed ahead wait for the next one.
bool KeysToModalWindow::waitsForNextQuestion() const
{
    return askingQuestionsInARow() && !QGuiApplication::modalWindow();
}

// A modal window gives a key to the widget that has its focus, which it has only once it has been
// activated: the keys wait until the toolkit's focus is on it. The toolkit asks for that when it
// shows a modal window; asked once more here, as the window manager may have passed it over.
void KeysToModalWindow::awaitKeyboard(QWindow *aim)
{
    if (m_awaited == aim)
        return;
    stopAwaiting();
    m_awaited = aim;
    m_awaitedHides = connect(aim, &QWindow::visibleChanged, this, &KeysToModalWindow::goOnSoon);
    m_keyboardWait.start();
    aim->requestActivate();
}

void KeysToModalWindow::stopAwaiting()
{
    m_keyboardWait.stop();
    disconnect(m_awaitedHides);
    m_awaited = nullptr;
}

// The window did not get the keyboard: the keys meant for it are dropped.
void KeysToModalWindow::keyboardWaitEnds()
{
    const QWindow *aim = m_awaited;
    stopAwaiting();
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [aim](const Held &held) { return held.aimed && held.aim == aim; }),
                 m_held.end());
    goOnSoon();
}

void KeysToModalWindow::sendBack(const Held &held)
{
    if (held.kind == Kind::CloseRequest) {
        xcb_client_message_event_t request;
        std::memcpy(&request, held.event.data(), sizeof request);
        request.data.data32[4] = kCloseSentBack;
        XEvent bytes;
        std::memcpy(bytes.data(), &request, sizeof request);
        m_resend(request.window, bytes);
        m_inFlight.push_back({held.typedTo, held.kind});
        return;
    }
    // A key goes to its aim, a click or a motion to the window it was made in.
    QWindow *to = held.kind == Kind::Pointer ? held.typedTo : held.aim;
    xcb_key_press_event_t copy;
    std::memcpy(&copy, held.event.data(), sizeof copy);
    copy.pad0 = kSentBack;
    copy.event = uint32_t(to->winId());
    XEvent bytes;
    std::memcpy(bytes.data(), &copy, sizeof copy);
    m_resend(copy.event, bytes);
    m_inFlight.push_back({to, held.kind});
}

} // namespace halvex
