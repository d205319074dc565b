// Keys typed at once after the key that closes a dialog, handed on in one burst while the program
// runs (xdotool, no time between keys): the X server gives the dialog those typed before it has
// gone and the window beneath the rest. They reach one window, whole and in order: the one that
// has the keyboard once the dialog has gone.
#include "DesktopSession.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>

using halvex::test::DesktopSession;

namespace {

// A dialog closed by the burst's first key, and what the keys after it do.
struct Closing {
    const char *name;
    // Starts the program and opens the dialog, with the keyboard; the failed step's message.
    std::function<testing::AssertionResult(DesktopSession &, const DesktopSession::Setup &)> open;
    QStringList burst;
    // Whether the keys have done what they should; `seen` tells what was found.
    std::function<bool(DesktopSession &, std::string &seen)> arrived;
};

QStringList Keys(std::initializer_list<const char *> names)
{
    QStringList keys;
    for (const char *name : names)
        keys << QLatin1String(name);
    return keys;
}

// The new-file guide, opened by Ctrl+N.
testing::AssertionResult OpenGuide(DesktopSession &s, DesktopSession::Setup setup)
{
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    s.keys({QStringLiteral("ctrl+n")});
    const QString guide = s.waitForWindow(QStringLiteral("^New File$"));
    if (guide.isEmpty())
        return testing::AssertionFailure() << "no new-file guide: " << s.describeWindows();
    return s.waitForFocus(guide);
}

// The wavelength the photometry settings keep, which its option dialog's OK writes.
QString KeptWavelength(const DesktopSession &s)
{
    return QRegularExpression(QStringLiteral("\nWavelength=([^\r\n]*)")).match(s.settingsText()).captured(1);
}

bool WavelengthKept(DesktopSession &s, std::string &seen)
{
    const bool kept = s.waitFor([&] {
        return KeptWavelength(s) == QLatin1String("601") && s.windows(QStringLiteral("^Photometry Option$")).isEmpty();
    });
    seen = "the settings keep " + KeptWavelength(s).toStdString() + "; " + s.describeWindows();
    return kept;
}

const Closing kClosings[] = {
    // Up, Up and Return make a photometry document, whose option dialog opens and takes the
    // wavelength and its OK.
    {"NewFileGuide", OpenGuide, Keys({"Up", "Up", "Return", "6", "0", "1", "Return"}), WavelengthKept},
};

using Case = std::tuple<Closing, bool>; // the dialog, and whether a window manager runs

void PrintTo(const Closing &closing, std::ostream *out)
{
    *out << closing.name;
}

class KeysAfterClosing : public testing::TestWithParam<Case> {};

TEST_P(KeysAfterClosing, ReachTheWindowThatHasTheKeyboardNextWhole)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const Closing &closing = std::get<0>(GetParam());
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.windowManager = std::get<1>(GetParam());
    ASSERT_TRUE(closing.open(s, setup));

    s.xdotool(Keys({"key", "--delay", "0"}) + closing.burst);
    std::string seen;
    EXPECT_TRUE(closing.arrived(s, seen)) << seen;
}

INSTANTIATE_TEST_SUITE_P(, KeysAfterClosing, testing::Combine(testing::ValuesIn(kClosings), testing::Bool()),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "UnderOpenbox" : "BareDisplay");
                         });

} // namespace
