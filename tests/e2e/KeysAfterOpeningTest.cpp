// Keys typed at once after the key that opens a window, while the program cannot run (a busy
// machine): the program reads them all in one go when it runs again. Each must reach the window
// that its opening key opened, in order, as they do when typed slowly.
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <ostream>

using halvex::test::DesktopSession;

namespace {

struct Opening {
    const char *name;
    // The opening key first, then what is typed into the window.
    std::function<QStringList(const DesktopSession &)> keys;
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

// The program remembers a file's path once it has opened.
bool Opened(DesktopSession &s, const QString &file)
{
    return s.settingsText().contains(QLatin1String("Open File Path=") + file);
}

// The keys that type `text` (letters, digits and the marks of a path), as keys() names them.
QStringList Typed(const QString &text)
{
    QStringList keys;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '/': keys << QStringLiteral("slash"); break;
        case '.': keys << QStringLiteral("period"); break;
        case '-': keys << QStringLiteral("minus"); break;
        case '_': keys << QStringLiteral("underscore"); break;
        default: keys << QString(c); break;
        }
    }
    return keys;
}

const Opening kOpenings[] = {
    // From a menu: Operate, up to Setup Slip, Return opens it; Down picks 1.0 nm, Return sets it.
    {"SetupSlipFromMenu",
     [](const DesktopSession &) { return QStringList{"alt+o", "Up", "Up", "Up", "Return", "Down", "Return"}; },
     [](DesktopSession &s) { return Sent(s, QStringLiteral("setslip 2")); },
     "setslip 2"},
    // From a menu by its letter: the lamp switch wavelength typed into the opened dialog.
    {"LampSwitchByMenuLetter",
     [](const DesktopSession &) { return QStringList{"alt+o", "p", "ctrl+a", "3", "5", "5", "Return"}; },
     [](DesktopSession &s) { return Sent(s, QStringLiteral("setlampwl 355.0")); },
     "setlampwl 355.0"},
    // By a key: Ctrl+O, the path of a spectrum typed into the Open dialog, Return opens it.
    {"OpenByKey",
     [](const DesktopSession &s) {
         return QStringList{"ctrl+o"} + Typed(s.copyExample(QStringLiteral("dye-spectrum.wls"))) + QStringList{"Return"};
     },
     [](DesktopSession &s) { return Opened(s, s.path(QStringLiteral("dye-spectrum.wls"))); },
     "the spectrum opened"},
    // From a menu: File, down to Save As; the new path typed over the proposed one, Return saves.
    {"SaveAsFromMenu",
     [](const DesktopSession &s) {
         return QStringList{"alt+f", "Down", "Down", "Down", "Down", "Return", "ctrl+a"}
                + Typed(s.path(QStringLiteral("saved.bas"))) + QStringList{"Return"};
     },
     [](DesktopSession &s) { return QFileInfo::exists(s.path(QStringLiteral("saved.bas"))); },
     "saved.bas written"},
    // By a key: Ctrl+N, Down picks Kinetics below Quantitation, Return makes it; a new window
    // shows its option dialog.
    {"NewFileGuideByKey",
     [](const DesktopSession &) { return QStringList{"ctrl+n", "Down", "Return"}; },
     [](DesktopSession &s) { return !s.windows(QStringLiteral("^Kinetics Option$")).isEmpty(); },
     "Kinetics Option shown"},
    // From a menu: Operate, up to Option (the last entry); a wavelength typed, Return keeps it.
    {"OptionFromMenu",
     [](const DesktopSession &) { return QStringList{"alt+o", "Up", "Return", "ctrl+a", "5", "0", "0", "Return"}; },
     [](DesktopSession &s) { return s.settingsText().contains(QStringLiteral("\nWavelength=500")); },
     "Wavelength=500 kept"},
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
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));

    s.typeWhileHeld(opening.keys(s));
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
