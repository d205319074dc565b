// Keys typed at once after the key that opens a window, while the program cannot run (a busy
// machine): the program reads them all in one go when it runs again. Each must reach the window
// that its opening key opened, in order, as they do when typed slowly.
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using halvex::test::DesktopSession;

namespace {

struct Opening {
    const char *name;
    QStringList keys;  // the opening key first, then what is typed into the window
    // What the window received once it acted: true when it did what the keys asked.
    std::function<bool(DesktopSession &)> received;
    const char *expected;
};

struct Case {
    Opening opening;
    bool windowManager;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.opening.name << (c.windowManager ? " under a window manager" : " on a bare display");
}

bool Sent(DesktopSession &s, const QString &command)
{
    return s.commands().contains(command);
}

const Opening kOpenings[] = {
    // From a menu: Operate, up to Setup Slip, Return opens it; Down picks 1.0 nm, Return sets it.
    {"SetupSlipFromMenu",
     {"alt+o", "Up", "Up", "Up", "Return", "Down", "Return"},
     [](DesktopSession &s) { return Sent(s, QStringLiteral("setslip 2")); },
     "setslip 2"},
    // From a menu by its letter: the lamp switch wavelength typed into the opened dialog.
    {"LampSwitchByMenuLetter",
     {"alt+o", "p", "ctrl+a", "3", "5", "5", "Return"},
     [](DesktopSession &s) { return Sent(s, QStringLiteral("setlampwl 355.0")); },
     "setlampwl 355.0"},
};

class KeysAfterOpening : public testing::TestWithParam<Case> {};

TEST_P(KeysAfterOpening, ReachTheOpenedWindowInOrder)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const Opening &opening = GetParam().opening;
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.windowManager = GetParam().windowManager;
    setup.simulatorOptions = {QStringLiteral("--fault"), QStringLiteral("ge:delay=300")};
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    ASSERT_TRUE(s.start(setup));
    ASSERT_TRUE(s.connect());
    ASSERT_TRUE(s.waitForFocus(s.mainWindow())) << s.describeWindows();

    s.typeWhileHeld(opening.keys);
    EXPECT_TRUE(s.waitFor([&] { return opening.received(s); }))
        << "expected " << opening.expected << "; " << s.describeWindows();
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const bool windowManager : {true, false})
        for (const Opening &opening : kOpenings)
            cases.push_back({opening, windowManager});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, KeysAfterOpening, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.opening.name)
                                    + (info.param.windowManager ? "UnderWindowManager" : "BareDisplay");
                         });

} // namespace
