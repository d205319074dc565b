#include "shell/KeysToModalWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <vector>

namespace halvex {
namespace {

struct SentBack {
    uint32_t window;
    KeysToModalWindow::XEvent event;
};

uint32_t IdOf(QWidget &widget)
{
    return uint32_t(widget.windowHandle()->winId());
}

// A window with a modal dialog over it; the test plays the X server, which hands what the
// filter sends back to the program again.
class KeysToModalWindowTest : public ::testing::Test {
protected:
    KeysToModalWindowTest()
    {
        main.show();
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
    }

    bool feed(void *event) { return filter.nativeEventFilter("xcb_generic_event_t", event, nullptr); }
    // The toolkit has read one batch of X events and delivered what it let through.
    void endBatch() { QCoreApplication::sendPostedEvents(&filter); }
    // The modal window has been activated: its focus widget takes the keys.
    void dialogGetsTheFocus()
    {
        dialog.activateWindow();
        for (int i = 0; i < 100 && QGuiApplication::focusWindow() != dialog.windowHandle(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(QGuiApplication::focusWindow(), dialog.windowHandle());
    }

    static xcb_key_press_event_t key(uint8_t type, uint32_t window)
    {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = 116; // Down
        event.event = window;
        return event;
    }

    void focusIn(uint32_t window)
    {
        xcb_focus_in_event_t event{};
        event.response_type = XCB_FOCUS_IN;
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = window;
        feed(&event);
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

    // The oldest key sent back returns and goes on to the dialog.
    void expectReturnedToTheDialog(uint8_t type)
    {
        SentBack back = returned();
        EXPECT_FALSE(feed(back.event.data()));
        xcb_key_press_event_t returnedKey;
        std::memcpy(&returnedKey, back.event.data(), sizeof returnedKey);
        EXPECT_EQ(returnedKey.response_type & 0x7f, type);
        EXPECT_EQ(returnedKey.event, IdOf(dialog));
    }

    QWidget owner;
    QWidget main;
    QDialog dialog{&main};
    std::vector<SentBack> sent;
    KeysToModalWindow filter{owner, [this](uint32_t window, const KeysToModalWindow::XEvent &event) {
                                 sent.push_back({window, event});
                             }};
};

// Where the toolkit would take the key from the window it names, it is addressed to the modal
// window; keys for the modal window, for a window that stands on it or for another program's
// window, and keys while no modal window or a pop-up menu stands, are left alone.
TEST_F(KeysToModalWindowTest, AKeyForABlockedWindowIsAddressedToTheModalWindow)
{
    QWidget above(&dialog, Qt::Window);
    above.show();
    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    struct Case {
        const char *name;
        std::function<uint32_t()> window;
        std::function<void()> before;
        bool toDialog;
    };
    const std::vector<Case> cases = {
        {"the blocked window", [&] { return IdOf(main); }, [] {}, true},
        {"the modal window", [&] { return IdOf(dialog); }, [] {}, false},
        {"a window on the modal window", [&] { return IdOf(above); }, [] {}, false},
        {"a window gone since (a closed pop-up menu)", [] { return uint32_t(0x7fff0001); }, [] {}, true},
        {"a pop-up menu open", [&] { return IdOf(main); }, [&] { popup.popup(QPoint(0, 0)); }, false},
        {"no modal window", [&] { return IdOf(main); }, [&] { popup.close(); dialog.hide(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            const uint32_t window = c.window();
            endBatch();
            xcb_key_press_event_t event = key(type, window);
            EXPECT_FALSE(feed(&event));
            EXPECT_EQ(event.event, c.toDialog ? IdOf(dialog) : window);
        }
    }
    EXPECT_TRUE(sent.empty());
}

// While the blocked window has the toolkit's focus its key goes back to the X server behind a
// focus-out of that window, and the keys after it wait until it has returned: all then reach the
// modal window one at a time, in the order typed.
TEST_F(KeysToModalWindowTest, KeysWhileTheBlockedWindowHasTheFocusComeBackInOrder)
{
    focusIn(IdOf(main));
    xcb_key_press_event_t first = key(XCB_KEY_PRESS, IdOf(main));
    xcb_key_press_event_t second = key(XCB_KEY_RELEASE, IdOf(main));
    EXPECT_TRUE(feed(&first));
    EXPECT_TRUE(feed(&second));
    ASSERT_EQ(sent.size(), 2u);

    SentBack focusOut = returned();
    EXPECT_EQ(uint8_t(focusOut.event[0]) & 0x7f, XCB_FOCUS_OUT);
    EXPECT_EQ(focusOut.window, IdOf(main));
    EXPECT_FALSE(feed(focusOut.event.data()));

    expectReturnedToTheDialog(XCB_KEY_PRESS);
    xcb_key_press_event_t third = key(XCB_KEY_PRESS, IdOf(main));
    EXPECT_TRUE(feed(&third)); // behind the second, still waiting
    EXPECT_TRUE(sent.empty());
    endBatch();
    EXPECT_TRUE(sent.empty()) << "the dialog has no focus yet, to give the keys to its focus widget";
    dialogGetsTheFocus();
    endBatch();
    expectReturnedToTheDialog(XCB_KEY_RELEASE);
    endBatch();
    expectReturnedToTheDialog(XCB_KEY_PRESS);
    endBatch();

    xcb_key_press_event_t fourth = key(XCB_KEY_RELEASE, IdOf(main));
    EXPECT_FALSE(feed(&fourth));
    EXPECT_EQ(fourth.event, IdOf(dialog));
    EXPECT_TRUE(sent.empty());
}

// Return typed into a menu and Down typed at once after it, read in one batch while the menu is
// still open (the program was busy): Down waits until Return has closed the menu and its command
// has opened a modal dialog, then reaches the dialog, not the menu. Keys read in later batches
// pass at once.
TEST_F(KeysToModalWindowTest, AKeyReadBehindTheOneThatOpensADialogReachesTheDialog)
{
    dialog.hide();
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
    dialogGetsTheFocus();
    endBatch();
    expectReturnedToTheDialog(XCB_KEY_PRESS);
    endBatch();
    expectReturnedToTheDialog(XCB_KEY_RELEASE);
    endBatch();
    EXPECT_TRUE(sent.empty());
}

} // namespace
} // namespace halvex
