// The main window on a small screen: placed whole on the screen when it starts, also without a
// window manager, and when a file sent by another program turns it from maximised into normal.
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <ostream>

using halvex::test::DesktopSession;

namespace {

constexpr QSize kSmallScreen(800, 480);

QString Describe(const QList<QRect> &places)
{
    QStringList texts;
    for (const QRect &r : places)
        texts << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return texts.join(QLatin1String("; "));
}

struct Start {
    const char *name;
    QStringList settings;
    bool sendsFile; // a file sent after the start turns the maximised window into a normal one
    bool windowManager;
    QSize screen;
};

void PrintTo(const Start &start, std::ostream *out)
{
    *out << start.name;
}

class MainWindowPlace : public testing::TestWithParam<Start> {};

// The one window on the screen is the main window: its frame, title bar included, stands inside
// the screen once the window manager, where there is one, has placed it.
TEST_P(MainWindowPlace, StandsWholeOnTheScreen)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.windowManager = GetParam().windowManager;
    setup.screen = GetParam().screen;
    setup.settings = GetParam().settings;
    setup.arguments = {s.copyExample(QStringLiteral("dye-spectrum.wls"))};
    ASSERT_TRUE(s.start(setup));
    if (GetParam().sendsFile) {
        const QRect maximised = s.geometry(s.mainWindow());
        const QString sent = s.copyExample(QStringLiteral("photometry.bas"));
        ASSERT_TRUE(s.sendFile(sent));
        ASSERT_TRUE(s.waitUntilOpened(sent));
        ASSERT_TRUE(s.waitFor([&] { return s.geometry(s.mainWindow()) != maximised; }))
            << "still maximised: " << s.describeWindows();
    }
    QList<QRect> frames;
    const auto wholeOnScreen = [&] {
        frames = s.framePlaces();
        return frames.size() == 1 && QRect(QPoint(0, 0), GetParam().screen).contains(frames.first());
    };
    EXPECT_TRUE(s.waitFor(wholeOnScreen))
        << "windows at " << Describe(frames).toStdString() << ": " << s.describeWindows();
}

INSTANTIATE_TEST_SUITE_P(
    , MainWindowPlace,
    testing::Values(Start{"MaximisedThenAFileSent", {}, true, true, kSmallScreen},
                    // A stored size larger than the screen (1600 x 1066 pixels).
                    Start{"NormalWithAStoredSizeLargerThanTheScreen",
                          {QStringLiteral("[Main Window]"), QStringLiteral("Windows States=0"),
                           QStringLiteral("Windows Height=16000"), QStringLiteral("Windows Width=24000")},
                          false, true, kSmallScreen},
                    // Maximised as it starts by default, with nothing to maximise it: it keeps its
                    // normal size, which is the screen's at most.
                    Start{"MaximisedWithoutAWindowManager", {}, false, false, QSize(640, 480)}),
    [](const testing::TestParamInfo<Start> &info) { return std::string(info.param.name); });

} // namespace
