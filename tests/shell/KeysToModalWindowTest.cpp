#include "shell/KeysToModalWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace halvex {
namespace {

using namespace std::chrono_literals;

constexpr KeysToModalWindow::XCodes kCodes{901, 902, 131};

struct SentBack {
    uint32_t window;
    KeysToModalWindow::XEvent event;
};

uint32_t IdOf(QWidget &widget)
{
    return uint32_t(widget.windowHandle()->winId());
}

// A window with a modal dialog over it; the test plays the X server: it feeds the program's X
// events to the filter in the order the server would send them, and hands what the filter
// sends back to the program again.
class KeysToModalWindowTest : public ::testing::Test {
protected:
    explicit KeysToModalWindowTest(std::chrono::milliseconds keyboardWait = 24h)
        : filter(std::make_unique<KeysToModalWindow>(
              owner, [this](uint32_t window, const KeysToModalWindow::XEvent &event) { sent.push_back({window, event}); },
              [this](uint32_t window) { givenFocus.push_back(window); }, kCodes, keyboardWait))
    {
        main.show();
        dialog.setWindowModality(Qt::ApplicationModal);
    }

    bool feed(void *event) { return filter->nativeEventFilter("xcb_generic_event_t", event, nullptr); }
    // The toolkit has read one batch of X events and delivered what it let through.
    void endBatch() { QCoreApplication::sendPostedEvents(filter.get()); }
    // The modal window has been activated: its focus widget takes the keys.
    void activate(QWidget &window)
    {
        window.activateWindow();
        for (int i = 0; i < 100 && QGuiApplication::focusWindow() != window.windowHandle(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
    }

    static xcb_key_press_event_t key(uint8_t type, uint32_t window)
    {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = 116; // Down
        event.event = window;
        return event;
    }

    void focus(uint8_t type, uint32_t window, uint8_t mode = XCB_NOTIFY_MODE_NORMAL)
    {
        xcb_focus_in_event_t event{};
        event.response_type = type;
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = window;
        event.mode = mode;
        feed(&event);
    }

    // The X server moves its focus from one window to another.
    void focusMoves(QWidget &from, QWidget &to)
    {
        focus(XCB_FOCUS_OUT, IdOf(from));
        focus(XCB_FOCUS_IN, IdOf(to));
    }

    // The main window has the keyboard, then the dialog opens: the X server gives it the
    // keyboard only later.
    void dialogOpensOverTheFocusedMainWindow()
    {
        focus(XCB_FOCUS_IN, IdOf(main));
        dialog.show();
    }

    // The oldest event sent back, as the X server hands it on: marked as sent by a client.
    SentBack returned()
    {
        if (sent.empty()) {
            ADD_FAILURE() << "nothing was sent back";
            return {};
        }
        SentBack back = sent.front();
        sent.erase(sent.begin());
        back.event[0] = char(uint8_t(back.event[0]) | 0x80);
        return back;
    }

    // The oldest key sent back returns and goes on to `window`.
    void expectReturnedTo(QWidget &window, uint8_t type)
    {
        SentBack back = returned();
        EXPECT_FALSE(feed(back.event.data()));
        xcb_key_press_event_t returnedKey;
        std::memcpy(&returnedKey, back.event.data(), sizeof returnedKey);
        EXPECT_EQ(returnedKey.response_type & 0x7f, type);
        EXPECT_EQ(returnedKey.event, IdOf(window));
    }

    QWidget owner;
    QWidget main;
    QDialog dialog{&main};
    std::vector<SentBack> sent;
    std::vector<uint32_t> givenFocus; // the windows the filter gave the X server's focus to
    std::unique_ptr<KeysToModalWindow> filter;
};

// Where the toolkit would give the key to a window the modal window blocks, it is addressed to
// the modal window; keys for the modal window, for a window that stands on it, while a pop-up
// menu or no modal window stands, are left alone. A key typed into a pop-up menu that has gone
// since goes where keys go now; one typed to any other window that has gone is dropped.
TEST_F(KeysToModalWindowTest, AKeyGoesToTheWindowThatCarriesItOut)
{
    dialog.show();
    focusMoves(main, dialog);
    QWidget above(&dialog, Qt::Window);
    above.show();
    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    constexpr uint32_t kGoneMenu = 0x7fff0001;
    constexpr uint32_t kGoneDialog = 0x7fff0002;
    xcb_map_notify_event_t menuMapped{};
    menuMapped.response_type = XCB_MAP_NOTIFY;
    menuMapped.event = menuMapped.window = kGoneMenu;
    menuMapped.override_redirect = 1;
    feed(&menuMapped);
    struct Case {
        const char *name;
        std::function<uint32_t()> window;
        std::function<void()> before;
        bool dropped;
        bool toDialog;
    };
    const std::vector<Case> cases = {
        {"the blocked window", [&] { return IdOf(main); }, [] {}, false, true},
        {"the modal window", [&] { return IdOf(dialog); }, [] {}, false, false},
        {"a window on the modal window", [&] { return IdOf(above); }, [] {}, false, false},
        {"a pop-up menu gone since", [] { return kGoneMenu; }, [] {}, false, true},
        {"a dialog gone since", [] { return kGoneDialog; }, [] {}, true, false},
        {"a pop-up menu open", [&] { return IdOf(main); }, [&] { popup.popup(QPoint(0, 0)); }, false, false},
        {"no modal window", [&] { return IdOf(main); }, [&] { popup.close(); dialog.hide(); focusMoves(dialog, main); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            const uint32_t window = c.window();
            endBatch();
            xcb_key_press_event_t event = key(type, window);
            EXPECT_EQ(feed(&event), c.dropped);
            if (!c.dropped) {
                EXPECT_EQ(event.event, c.toDialog ? IdOf(dialog) : window);
            }
        }
    }
    EXPECT_TRUE(sent.empty());
}

// A key typed to the main window after the dialog opened, before the X server gave the dialog the
// keyboard, waits for the dialog's own focus-in and then reaches it; the keys after it follow in
// order. Nothing but the keys goes back to the X server: a focus event sent that way would come
// back after the dialog's focus-in and leave the toolkit with no focus window for good.
TEST_F(KeysToModalWindowTest, KeysTypedBeforeTheDialogHasTheKeyboardWaitForItsFocusIn)
{
    dialogOpensOverTheFocusedMainWindow();
    xcb_key_press_event_t press = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t release = key(XCB_KEY_RELEASE, IdOf(main));
    EXPECT_TRUE(feed(&press));
    EXPECT_TRUE(feed(&release));
    endBatch();
    EXPECT_TRUE(sent.empty()) << "the toolkit still gives keys to the main window, which would drop them";

    focusMoves(main, dialog);
    endBatch();
    ASSERT_EQ(sent.size(), 1u) << "one at a time";
    expectReturnedTo(dialog, XCB_KEY_PRESS);
    xcb_key_press_event_t typedAtTheDialog = key(XCB_KEY_PRESS, IdOf(dialog));
    EXPECT_TRUE(feed(&typedAtTheDialog)) << "behind the release, still waiting";
    endBatch();
    expectReturnedTo(dialog, XCB_KEY_RELEASE);
    endBatch();
    expectReturnedTo(dialog, XCB_KEY_PRESS);
    endBatch();
    EXPECT_TRUE(sent.empty());

    xcb_key_press_event_t later = key(XCB_KEY_RELEASE, IdOf(dialog));
    EXPECT_FALSE(feed(&later));
    EXPECT_EQ(later.event, IdOf(dialog));
}

// Another client gives the keyboard to the main window while the dialog stands over it: the
// dialog is given it back at once, as the toolkit's own request for it may be refused, and the
// keyboard would stay where no key is taken, also once the dialog has closed. With no dialog
// over the main window, its focus-in gives the keyboard to no other window.
TEST_F(KeysToModalWindowTest, TheKeyboardGivenToABlockedWindowGoesToTheDialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    focusMoves(dialog, main);
    EXPECT_EQ(givenFocus, std::vector<uint32_t>{IdOf(dialog)});

    dialog.hide();
    givenFocus.clear();
    focus(XCB_FOCUS_IN, IdOf(main));
    EXPECT_TRUE(givenFocus.empty());
}

// A key waiting for the dialog's keyboard is carried out by the dialog or not at all: it is
// dropped when the dialog closes, when another modal window opens over it, and is never handed to
// a window that opens after it (the Save As after a question, the main window after the dialog).
TEST_F(KeysToModalWindowTest, AKeyWaitingForTheDialogIsNeverHandedToAnotherWindow)
{
    QDialog saveAs(&main);
    saveAs.setWindowModality(Qt::ApplicationModal);
    QDialog box(&dialog);
    box.setWindowModality(Qt::ApplicationModal);
    struct Case {
        const char *name;
        std::function<void()> then;
    };
    const std::vector<Case> cases = {
        {"the dialog closes", [&] {
             dialog.hide();
             focus(XCB_FOCUS_IN, IdOf(main));
         }},
        {"the dialog closes and the next one opens", [&] {
             dialog.hide();
             saveAs.show();
             focus(XCB_FOCUS_IN, IdOf(saveAs));
         }},
        {"a box opens over the dialog", [&] {
             box.show();
             focus(XCB_FOCUS_IN, IdOf(box));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogOpensOverTheFocusedMainWindow();
        xcb_key_press_event_t typed = key(XCB_KEY_PRESS, IdOf(main));
        EXPECT_TRUE(feed(&typed));
        endBatch();
        c.then();
        endBatch();
        EXPECT_TRUE(sent.empty());
        for (QDialog *d : {&box, &saveAs, &dialog})
            d->hide();
    }
}

// A key sent back while the dialog had the keyboard comes back after the dialog has lost it: it
// is dropped rather than given to the window that has it now.
TEST_F(KeysToModalWindowTest, AKeyComingBackAfterTheDialogLostTheKeyboardIsDropped)
{
    dialogOpensOverTheFocusedMainWindow();
    xcb_key_press_event_t typed = key(XCB_KEY_PRESS, IdOf(main));
    EXPECT_TRUE(feed(&typed));
    focusMoves(main, dialog);
    endBatch();
    ASSERT_EQ(sent.size(), 1u);
    dialog.hide();
    focusMoves(dialog, main);
    SentBack back = returned();
    EXPECT_TRUE(feed(back.event.data()));
}

// Return typed into a menu and Down typed at once after it, read in one batch while the menu is
// still open (the program was busy): Down waits until Return has closed the menu and its command
// has opened a modal dialog, then reaches the dialog, not the menu. Keys read in later batches
// pass at once.
TEST_F(KeysToModalWindowTest, AKeyReadBehindTheOneThatOpensADialogReachesTheDialog)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    QMenu menu(&main);
    menu.addAction(QStringLiteral("Setup Slip"));
    menu.popup(QPoint(0, 0));
    endBatch();
    xcb_key_press_event_t enter = key(XCB_KEY_PRESS, IdOf(menu));
    xcb_key_press_event_t down = key(XCB_KEY_PRESS, IdOf(menu));
    xcb_key_press_event_t up = key(XCB_KEY_RELEASE, IdOf(menu));
    EXPECT_FALSE(feed(&enter));
    EXPECT_EQ(enter.event, IdOf(menu));
    EXPECT_TRUE(feed(&down));
    EXPECT_TRUE(feed(&up));
    EXPECT_TRUE(sent.empty()) << "nothing goes on before Return has acted";

    menu.close(); // Return delivered: the menu closes, its command opens the dialog
    dialog.show();
    endBatch();
    EXPECT_TRUE(sent.empty()) << "the dialog has no keyboard yet";
    focusMoves(main, dialog);
    activate(dialog);
    endBatch();
    expectReturnedTo(dialog, XCB_KEY_PRESS);
    endBatch();
    expectReturnedTo(dialog, XCB_KEY_RELEASE);
    endBatch();
    EXPECT_TRUE(sent.empty());
}

// A key sent back to a pop-up (a line's completions) that closes before the key returns goes to
// the dialog the pop-up stood on, as one typed into it after it closed.
TEST_F(KeysToModalWindowTest, AKeyForAPopupThatClosedMeanwhileReachesTheDialogBeneath)
{
    dialog.show();
    focusMoves(main, dialog);
    QMenu completions(&dialog);
    completions.addAction(QStringLiteral("/tmp/"));
    completions.popup(QPoint(0, 0));
    endBatch();
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(completions));
    xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(completions));
    EXPECT_FALSE(feed(&first));
    EXPECT_TRUE(feed(&second));
    endBatch();
    ASSERT_EQ(sent.size(), 1u);
    completions.close();
    expectReturnedTo(dialog, XCB_KEY_PRESS);
}

// A name's completions and their dialog close together on the name's Return: the key typed into
// the completions behind it goes on to the window beneath once it has the keyboard, as one typed
// after the dialog's closing key.
TEST_F(KeysToModalWindowTest, AKeyForCompletionsThatClosedWithTheirDialogReachesTheWindowBeneath)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    dialog.show();
    focusMoves(main, dialog);
    activate(dialog);
    xcb_key_press_event_t typed = key(XCB_KEY_PRESS, IdOf(dialog));
    EXPECT_FALSE(feed(&typed));
    endBatch();
    QMenu completions(&dialog);
    completions.addAction(QStringLiteral("/tmp/"));
    completions.popup(QPoint(0, 0));
    xcb_key_press_event_t enter = key(XCB_KEY_PRESS, IdOf(completions));
    xcb_key_press_event_t after = key(XCB_KEY_PRESS, IdOf(completions));
    EXPECT_FALSE(feed(&enter));
    EXPECT_TRUE(feed(&after));
    completions.close();
    dialog.hide(); // the name's Return took it
    focus(XCB_FOCUS_OUT, IdOf(dialog));
    endBatch();
    focus(XCB_FOCUS_IN, IdOf(main));
    activate(main);
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
}

// Keys typed to the main window, then a window manager's request to close it, all read in one
// batch (the program was busy): the request waits until the keys held have acted, in the order
// typed, and then goes on; with no key waiting, a request goes on at once.
TEST_F(KeysToModalWindowTest, ACloseRequestReadBehindHeldKeysWaitsForThem)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    const auto closeRequest = [&] {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE | 0x80;
        request.format = 32;
        request.window = IdOf(main);
        request.type = kCodes.protocols;
        request.data.data32[0] = kCodes.deleteWindow;
        request.data.data32[1] = 1234; // its time
        return request;
    };
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(main));
    xcb_client_message_event_t close = closeRequest();
    EXPECT_FALSE(feed(&first));
    EXPECT_TRUE(feed(&second));
    EXPECT_TRUE(feed(&close)) << "it waits behind the key held";
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
    endBatch();
    SentBack back = returned();
    EXPECT_EQ(back.window, IdOf(main));
    EXPECT_FALSE(feed(back.event.data()));
    xcb_client_message_event_t goesOn;
    std::memcpy(&goesOn, back.event.data(), sizeof goesOn);
    EXPECT_EQ(goesOn.data.data32[1], 1234u);
    EXPECT_EQ(goesOn.data.data32[4], 0u) << "as the window manager sent it";
    endBatch();
    EXPECT_TRUE(sent.empty());

    xcb_client_message_event_t alone = closeRequest();
    EXPECT_FALSE(feed(&alone));
    EXPECT_TRUE(sent.empty());
}

// A click or a motion through the input extension, with the buttons held before it after the
// event.
struct InputExtensionClick {
    xcb_input_button_press_event_t event;
    uint32_t buttons;
};

constexpr uint16_t kMasterPointer = 2;
constexpr uint16_t kPhysicalPointer = 6;

// As reported for the pointer on the screen, moved by the physical pointer, or for the physical
// pointer itself (`physical`).
InputExtensionClick Click(uint16_t type, uint32_t window, uint32_t buttonsHeld, bool physical = false)
{
    InputExtensionClick click{};
    click.event.response_type = XCB_GE_GENERIC;
    click.event.extension = kCodes.inputExtension;
    click.event.event_type = type;
    click.event.deviceid = physical ? kPhysicalPointer : kMasterPointer;
    click.event.sourceid = kPhysicalPointer;
    click.event.detail = type == XCB_INPUT_MOTION ? 0 : 1;
    click.event.time = 4321;
    click.event.event = window;
    click.event.root_x = (310 << 16) | 0x8000; // 310.5
    click.event.root_y = 220 << 16;
    click.event.event_x = (110 << 16) | 0x8000;
    click.event.event_y = 20 << 16;
    click.event.mods.effective = XCB_MOD_MASK_SHIFT;
    click.event.buttons_len = 1;
    click.buttons = buttonsHeld;
    return click;
}

// Keys typed, then a click, then a key, all read in one batch (the program was busy): the click
// waits until the keys before it have acted and goes back to the X server in the core protocol's
// form, the same press and release in the same place at the same time; the key after it waits
// behind it. The relay says when all has arrived. With nothing held, a click goes on at once.
TEST_F(KeysToModalWindowTest, AClickReadBehindHeldKeysWaitsForThem)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    QSignalSpy settled(filter.get(), &InputRelay::settled);
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(main));
    InputExtensionClick press = Click(XCB_INPUT_BUTTON_PRESS, IdOf(main), 0);
    InputExtensionClick release = Click(XCB_INPUT_BUTTON_RELEASE, IdOf(main), 1u << 1);
    xcb_key_press_event_t after = key(XCB_KEY_PRESS, IdOf(main));
    EXPECT_FALSE(feed(&first));
    EXPECT_TRUE(feed(&second));
    EXPECT_TRUE(feed(&press)) << "it waits behind the key held";
    EXPECT_TRUE(feed(&release));
    EXPECT_TRUE(feed(&after));
    EXPECT_TRUE(filter->relaying());
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
    // The buttons held before each: none before the press, the left one before its release.
    for (const auto &[type, state] : {std::pair<int, int>{XCB_BUTTON_PRESS, XCB_MOD_MASK_SHIFT},
                                      std::pair<int, int>{XCB_BUTTON_RELEASE, XCB_MOD_MASK_SHIFT | XCB_BUTTON_MASK_1}}) {
        SCOPED_TRACE(type == XCB_BUTTON_PRESS ? "press" : "release");
        endBatch();
        ASSERT_EQ(sent.size(), 1u) << "one at a time";
        SentBack back = returned();
        EXPECT_EQ(back.window, IdOf(main));
        EXPECT_FALSE(feed(back.event.data()));
        xcb_button_press_event_t core;
        std::memcpy(&core, back.event.data(), sizeof core);
        EXPECT_EQ(core.response_type & 0x7f, type);
        EXPECT_EQ(core.detail, 1);
        EXPECT_EQ(core.time, 4321u);
        EXPECT_EQ(core.event, IdOf(main));
        EXPECT_EQ(core.root_x, 310);
        EXPECT_EQ(core.root_y, 220);
        EXPECT_EQ(core.event_x, 110);
        EXPECT_EQ(core.event_y, 20);
        EXPECT_EQ(core.state, state);
        EXPECT_EQ(core.same_screen, 1);
    }
    EXPECT_TRUE(settled.isEmpty());
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
    endBatch();
    EXPECT_FALSE(filter->relaying());
    EXPECT_EQ(settled.size(), 1);

    InputExtensionClick alone = Click(XCB_INPUT_BUTTON_PRESS, IdOf(main), 0);
    EXPECT_FALSE(feed(&alone));
    EXPECT_TRUE(sent.empty());
}

// A click and a drag held behind keys go back once each, in the order made: the input extension's
// second report of each, for the physical pointer, is the toolkit's to pass over and goes on
// untouched; a motion waits only behind a click, as part of its drag.
TEST_F(KeysToModalWindowTest, AClickOrADragHeldBehindKeysGoesBackOnceAsMade)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(main));
    InputExtensionClick motionBefore = Click(XCB_INPUT_MOTION, IdOf(main), 0);
    InputExtensionClick physicalPress = Click(XCB_INPUT_BUTTON_PRESS, IdOf(main), 0, true);
    InputExtensionClick press = Click(XCB_INPUT_BUTTON_PRESS, IdOf(main), 0);
    InputExtensionClick physicalMotion = Click(XCB_INPUT_MOTION, IdOf(main), 1u << 1, true);
    InputExtensionClick motion = Click(XCB_INPUT_MOTION, IdOf(main), 1u << 1);
    InputExtensionClick release = Click(XCB_INPUT_BUTTON_RELEASE, IdOf(main), 1u << 1);
    EXPECT_FALSE(feed(&first));
    EXPECT_TRUE(feed(&second));
    EXPECT_FALSE(feed(&motionBefore)) << "no click held: the pointer moves on";
    EXPECT_FALSE(feed(&physicalPress));
    EXPECT_TRUE(feed(&press));
    EXPECT_FALSE(feed(&physicalMotion));
    EXPECT_TRUE(feed(&motion)) << "part of the drag";
    EXPECT_TRUE(feed(&release));
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
    std::vector<int> types;
    for (int i = 0; i < 3; ++i) {
        endBatch();
        ASSERT_EQ(sent.size(), 1u) << "one at a time";
        SentBack back = returned();
        EXPECT_FALSE(feed(back.event.data()));
        types.push_back(back.event[0] & 0x7f);
    }
    EXPECT_EQ(types, (std::vector<int>{XCB_BUTTON_PRESS, XCB_MOTION_NOTIFY, XCB_BUTTON_RELEASE}));
    endBatch();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(filter->relaying());
}

// A wheel's turn read behind held keys (the program was busy) waits until they have acted, and then
// turns over the window where it was turned, at the same place, with the modifiers held. The
// toolkit takes a turn at the wheel button's release; the press goes on as it comes.
TEST_F(KeysToModalWindowTest, AWheelTurnReadBehindHeldKeysWaitsForThem)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    struct Turns : QObject {
        std::vector<std::unique_ptr<QWheelEvent>> copies;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Wheel)
                copies.emplace_back(static_cast<QWheelEvent *>(event)->clone());
            return false;
        }
    } turns;
    main.windowHandle()->installEventFilter(&turns);
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(main));
    InputExtensionClick press = Click(XCB_INPUT_BUTTON_PRESS, IdOf(main), 0);
    InputExtensionClick release = Click(XCB_INPUT_BUTTON_RELEASE, IdOf(main), 1u << 4);
    press.event.detail = release.event.detail = 4; // up
    EXPECT_FALSE(feed(&first));
    EXPECT_TRUE(feed(&second));
    EXPECT_FALSE(feed(&press));
    EXPECT_TRUE(feed(&release)) << "it waits behind the key held";
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
    EXPECT_TRUE(turns.copies.empty());
    endBatch();
    ASSERT_EQ(turns.copies.size(), 1u);
    const QWheelEvent &turn = *turns.copies.front();
    EXPECT_EQ(turn.angleDelta(), QPoint(0, 120));
    EXPECT_EQ(turn.position(), QPointF(110, 20));
    EXPECT_EQ(turn.globalPosition(), QPointF(310, 220));
    EXPECT_EQ(turn.modifiers(), Qt::ShiftModifier);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(filter->relaying());
}

// While a scope asks questions in a row (the quit's), every key waits for the question that stands
// when its turn comes, whichever batch it was read in and whichever window it was typed to: the
// answer typed together with the one before it reaches the next question once the one before has
// closed. Keys still waiting when the scope ends without another question are dropped, never
// typed into the window beneath, and so are those typed at once with the last answer.
TEST_F(KeysToModalWindowTest, KeysTypedAheadOfQuestionsInARowWaitForTheNextQuestion)
{
    QMessageBox next(&main);
    next.setWindowModality(Qt::ApplicationModal);
    focus(XCB_FOCUS_IN, IdOf(main));
    {
        const InputRelay::QuestionsInARow questions;
        xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
        EXPECT_TRUE(feed(&first)) << "read before the first question stands";
        endBatch();
        EXPECT_TRUE(sent.empty()) << "no question stands yet";
        dialog.show();
        focusMoves(main, dialog);
        activate(dialog);
        endBatch();
        expectReturnedTo(dialog, XCB_KEY_PRESS);
        // Typed to the question, in a batch of its own: it waits while the first answer acts.
        xcb_key_press_event_t second = key(XCB_KEY_PRESS, IdOf(dialog));
        EXPECT_TRUE(feed(&second));
        dialog.hide(); // the first answer closes its question
        endBatch();
        EXPECT_TRUE(sent.empty()) << "between two questions";
        next.show();
        focusMoves(dialog, next);
        activate(next);
        endBatch();
        expectReturnedTo(next, XCB_KEY_PRESS);
        next.hide();
        focusMoves(next, main);
        activate(main);
        xcb_key_press_event_t third = key(XCB_KEY_PRESS, IdOf(main));
        EXPECT_TRUE(feed(&third));
        endBatch();
        EXPECT_TRUE(sent.empty());
    }
    endBatch();
    EXPECT_TRUE(sent.empty()) << "an answer for no question reached the main window";
    EXPECT_FALSE(filter->relaying());
    // Typed to the main window at once with the last answer, read once the questions have ended.
    xcb_key_press_event_t atOnce = key(XCB_KEY_PRESS, IdOf(main));
    atOnce.time = 40;
    EXPECT_TRUE(feed(&atOnce));
    endBatch();
    EXPECT_TRUE(sent.empty());
    xcb_key_press_event_t later = key(XCB_KEY_PRESS, IdOf(main));
    later.time = 5000; // seconds after the last answer
    EXPECT_FALSE(feed(&later)) << "keys typed after the questions pass";
}

// The quit's command, its answer and a letter more, read in one batch before the question stands
// (Ctrl+Q, N, Y): the answer reaches the question, and the letter typed at once with it reaches
// no window once the questions have ended.
TEST_F(KeysToModalWindowTest, AKeyReadWithTheCommandIsDroppedWithTheAnswerThatEndsItsQuestions)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    QMessageBox question(&main);
    question.setWindowModality(Qt::ApplicationModal);
    xcb_key_press_event_t command = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t answer = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t letter = key(XCB_KEY_PRESS, IdOf(main));
    letter.time = 10;
    EXPECT_FALSE(feed(&command));
    EXPECT_TRUE(feed(&answer));
    EXPECT_TRUE(feed(&letter));
    {
        const InputRelay::QuestionsInARow questions;
        question.show();
        focusMoves(main, question);
        activate(question);
        endBatch();
        expectReturnedTo(question, XCB_KEY_PRESS);
        question.hide();
    }
    focusMoves(question, main);
    activate(main);
    endBatch();
    EXPECT_TRUE(sent.empty()) << "the letter reached the main window";
}

// An answer given by a click is as final as one typed: the keys typed within a second after it reach
// no window; those typed later do.
TEST_F(KeysToModalWindowTest, KeysTypedRightAfterAClickedAnswerReachNoWindow)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    QMessageBox question(&main);
    question.setWindowModality(Qt::ApplicationModal);
    {
        const InputRelay::QuestionsInARow asking;
        question.show();
        focusMoves(main, question);
        activate(question);
        InputExtensionClick press = Click(XCB_INPUT_BUTTON_PRESS, IdOf(question), 0);
        InputExtensionClick release = Click(XCB_INPUT_BUTTON_RELEASE, IdOf(question), 1u << 1);
        EXPECT_FALSE(feed(&press));
        EXPECT_FALSE(feed(&release));
        question.hide(); // the click answered
    }
    focusMoves(question, main);
    activate(main);
    endBatch();
    const uint32_t answered = Click(XCB_INPUT_BUTTON_RELEASE, 0, 0).event.time;
    xcb_key_press_event_t atOnce = key(XCB_KEY_PRESS, IdOf(main));
    atOnce.time = answered + 40;
    EXPECT_TRUE(feed(&atOnce)) << "a key typed with the clicked answer reached the main window";
    xcb_key_press_event_t later = key(XCB_KEY_PRESS, IdOf(main));
    later.time = answered + 5000;
    EXPECT_FALSE(feed(&later)) << "a key typed seconds after the answer was dropped";
}

// Keys typed after the Return that takes a file's name wait for the question that may follow (the
// overwrite question); when the questions end without one (the name is new), they go on to the
// window that has the keyboard once the file dialog has gone, as keys typed after it.
TEST_F(KeysToModalWindowTest, KeysTypedAfterAFileNameGoOnWhenNoQuestionFollows)
{
    focus(XCB_FOCUS_IN, IdOf(main));
    {
        const InputRelay::QuestionsInARow questions;
        dialog.show();
        focusMoves(main, dialog);
        activate(dialog);
        xcb_key_press_event_t enter = key(XCB_KEY_PRESS, IdOf(dialog));
        xcb_key_press_event_t after = key(XCB_KEY_PRESS, IdOf(dialog));
        EXPECT_TRUE(feed(&enter));
        endBatch();
        expectReturnedTo(dialog, XCB_KEY_PRESS);
        EXPECT_TRUE(feed(&after));
        dialog.hide(); // Return took the name
        endBatch();
        EXPECT_TRUE(sent.empty()) << "it waits for a question";
    }
    focusMoves(dialog, main);
    activate(main);
    endBatch();
    expectReturnedTo(main, XCB_KEY_PRESS);
}

// Keys typed after the key that closes a dialog, read before it has gone (typed to it, or to the
// window beneath before the X server gave it the keyboard), go on in order to the window that has
// the keyboard once it has gone: the window beneath, or the dialog that opens next. After a message
// box's answer only a dialog takes them; where a click came after the key, they are dropped.
TEST_F(KeysToModalWindowTest, KeysTypedAfterTheKeyThatClosesADialogGoOnToTheNextWindow)
{
    QMessageBox box(&main);
    box.setWindowModality(Qt::ApplicationModal);
    QDialog next(&main);
    next.setWindowModality(Qt::ApplicationModal);
    struct Case {
        const char *name;
        QWidget &closes;
        bool typedBeneath; // to the main window, meant for the dialog
        bool clickAfterTheKey;
        QWidget *opens;
        QWidget *expected; // null: dropped
    };
    const std::vector<Case> cases = {
        {"the dialog closes", dialog, false, false, nullptr, &main},
        {"the dialog closes and another opens", dialog, false, false, &next, &next},
        {"typed beneath, the dialog closes and another opens", dialog, true, false, &next, &next},
        {"a message box closes", box, false, false, nullptr, nullptr},
        {"a message box closes and a dialog opens", box, false, false, &next, &next},
        {"a click closes the dialog", dialog, false, true, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.closes.show();
        focusMoves(main, c.closes);
        activate(c.closes);
        endBatch();
        xcb_key_press_event_t enter = key(XCB_KEY_PRESS, IdOf(c.closes));
        EXPECT_FALSE(feed(&enter));
        if (c.clickAfterTheKey) {
            InputExtensionClick click = Click(XCB_INPUT_BUTTON_PRESS, IdOf(c.closes), 0);
            EXPECT_FALSE(feed(&click));
        }
        const uint32_t typedTo = c.typedBeneath ? IdOf(main) : IdOf(c.closes);
        xcb_key_press_event_t press = key(XCB_KEY_PRESS, typedTo);
        xcb_key_press_event_t release = key(XCB_KEY_RELEASE, typedTo);
        EXPECT_TRUE(feed(&press));
        EXPECT_TRUE(feed(&release));
        c.closes.hide();
        endBatch();
        EXPECT_TRUE(sent.empty()) << "the toolkit gives keys to the dialog until it reads that the focus left it";
        QWidget &then = c.opens ? *c.opens : main;
        if (c.opens)
            c.opens->show();
        focusMoves(c.closes, then);
        activate(then);
        endBatch();
        if (c.expected) {
            expectReturnedTo(*c.expected, XCB_KEY_PRESS);
            endBatch();
            expectReturnedTo(*c.expected, XCB_KEY_RELEASE);
            endBatch();
        }
        EXPECT_TRUE(sent.empty());
        next.hide();
    }
}

// A line's completions open and close by themselves (a folder listed later, a typed letter that
// matches nothing) and take the keyboard by a grab while open: the X server tells the dialog its
// focus went to them and, when they close, came back. A key on its way to the dialog meanwhile
// is carried out: by the completions while they are open, by the dialog's line once they have
// given the keyboard back.
TEST_F(KeysToModalWindowTest, AKeyOnItsWayToTheDialogWhileItsCompletionsComeAndGoReachesIt)
{
    QLineEdit name(&dialog);
    QCompleter completer(QStringList{QStringLiteral("dye-spectrum.wls"), QStringLiteral("dye-blank.wls")});
    name.setCompleter(&completer);
    QWidget &completions = *completer.popup();
    dialog.show();
    focusMoves(main, dialog);
    activate(dialog);
    const auto completionsOpen = [&] {
        completer.complete();
        ASSERT_TRUE(completions.isVisible());
        focus(XCB_FOCUS_OUT, IdOf(dialog), XCB_NOTIFY_MODE_GRAB);
        focus(XCB_FOCUS_IN, IdOf(completions), XCB_NOTIFY_MODE_GRAB);
        activate(completions); // as the toolkit does on that focus-in
    };
    const auto keyboardBack = [&] {
        focus(XCB_FOCUS_OUT, IdOf(completions), XCB_NOTIFY_MODE_UNGRAB);
        focus(XCB_FOCUS_IN, IdOf(dialog), XCB_NOTIFY_MODE_UNGRAB);
        activate(dialog);
    };
    // Two keys in one batch: the first passes, the second is sent back once the first has acted.
    const auto typeTwo = [&](uint32_t window) {
        xcb_key_press_event_t first = key(XCB_KEY_PRESS, window);
        xcb_key_press_event_t second = key(XCB_KEY_PRESS, window);
        EXPECT_FALSE(feed(&first));
        EXPECT_TRUE(feed(&second));
        endBatch();
        ASSERT_EQ(sent.size(), 1u);
    };

    {
        SCOPED_TRACE("the completions open while the key is on its way");
        typeTwo(IdOf(dialog));
        completionsOpen();
        expectReturnedTo(dialog, XCB_KEY_PRESS);
        endBatch();
    }
    {
        SCOPED_TRACE("the completions close while the key is on its way");
        typeTwo(IdOf(completions));
        completions.hide();
        SentBack back = returned();
        EXPECT_TRUE(feed(back.event.data())) << "the keyboard is not back yet";
        endBatch();
        EXPECT_TRUE(sent.empty());
        keyboardBack();
        endBatch();
        expectReturnedTo(dialog, XCB_KEY_PRESS);
    }
}

// A dialog that never gets the keyboard (the window manager passed it over) holds no key past
// the wait: the keys are dropped, and do not reach it should it get the keyboard afterwards.
class KeysToModalWindowWaitTest : public KeysToModalWindowTest {
protected:
    KeysToModalWindowWaitTest()
        : KeysToModalWindowTest(0ms)
    {
    }
};

TEST_F(KeysToModalWindowWaitTest, KeysWaitingForAKeyboardThatNeverComesAreDropped)
{
    dialogOpensOverTheFocusedMainWindow();
    xcb_key_press_event_t typed = key(XCB_KEY_PRESS, IdOf(main));
    EXPECT_TRUE(feed(&typed));
    endBatch(); // the wait begins
    QCoreApplication::processEvents(); // and ends
    focusMoves(main, dialog);
    endBatch();
    EXPECT_TRUE(sent.empty());

    xcb_key_press_event_t next = key(XCB_KEY_PRESS, IdOf(dialog));
    EXPECT_FALSE(feed(&next)) << "later keys pass";
}

} // namespace
} // namespace halvex
