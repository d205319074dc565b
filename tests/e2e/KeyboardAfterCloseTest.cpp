// The keyboard after a window of the program closes, on a display without a window manager (an
// instrument PC set up as a kiosk) and under openbox: the window beneath takes the keys again.
#include "DesktopSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using halvex::test::DesktopSession;

namespace {

// A window opened over the main window and how the user closes it.
struct Closing {
    const char *name;
    std::function<QString(DesktopSession &)> open; // its id, empty when it did not come
    // Whether it has the keyboard once open: a window manager gives a box that opens on another
    // program's request the keyboard as it sees fit; the keys typed meanwhile reach it anyway.
    bool keyboardOnOpening;
    std::function<void(DesktopSession &, const QString &window)> close;
};

QString OpenPhotometryOption(DesktopSession &s)
{
    s.keys({QStringLiteral("alt+o"), QStringLiteral("Up"), QStringLiteral("Return")}); // Operate > Option, the last
    return s.waitForWindow(QStringLiteral("^Photometry Option$"));
}

QString OpenSaveAs(DesktopSession &s)
{
    s.keys({QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Return")});
    return s.waitForWindow(QStringLiteral("^Save As"));
}

// A damaged file sent by another program: the program says so in a message box.
QString OpenMessageBox(DesktopSession &s)
{
    const QString damaged = s.path(QStringLiteral("damaged.bas"));
    QFile file(damaged);
    if (!file.open(QIODevice::WriteOnly) || file.write("not a data file") <= 0 || !s.sendFile(damaged))
        return {};
    QString box;
    (void)s.waitFor([&] {
        box = s.windowBesideMain();
        return !box.isEmpty();
    });
    return box;
}

void Press(const QString &key, DesktopSession &s)
{
    s.keys({key});
}

// OK stands left of Cancel in the dialog's bottom right corner; the pointer is placed inside the
// window, whose place a window manager's frame shifts.
void ClickOk(DesktopSession &s, const QString &dialog)
{
    const QSize size = s.geometry(dialog).size();
    s.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QString::number(size.width() - 139),
               QStringLiteral("%1").arg(size.height() - 24), QStringLiteral("click"), QStringLiteral("1")});
}

const Closing kClosings[] = {
    {"OptionDialogOkByReturn", OpenPhotometryOption, true, [](DesktopSession &s, const QString &) { Press(QStringLiteral("Return"), s); }},
    {"OptionDialogOkByClick", OpenPhotometryOption, true, ClickOk},
    {"SaveAsByEscape", OpenSaveAs, true, [](DesktopSession &s, const QString &) { Press(QStringLiteral("Escape"), s); }},
    {"MessageBoxOkByReturn", OpenMessageBox, false, [](DesktopSession &s, const QString &) { Press(QStringLiteral("Return"), s); }},
};

using Case = std::tuple<Closing, bool>; // the window, and whether a window manager runs

void PrintTo(const Closing &closing, std::ostream *out)
{
    *out << closing.name;
}

class KeyboardAfterClose : public testing::TestWithParam<Case> {};

// Once the window has closed, the main window has the keyboard without a click: Alt+O opens the
// Operate menu.
TEST_P(KeyboardAfterClose, ReachesTheMainWindowWithoutAClick)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const Closing &closing = std::get<0>(GetParam());
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.windowManager = std::get<1>(GetParam());
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    ASSERT_TRUE(s.start(setup));

    const QString window = closing.open(s);
    ASSERT_FALSE(window.isEmpty()) << "the window did not open: " << s.describeWindows();
    if (closing.keyboardOnOpening) {
        ASSERT_TRUE(s.waitForFocus(window));
    }
    closing.close(s, window);
    ASSERT_TRUE(s.waitFor([&] { return !s.programWindows().contains(window); }))
        << "the window did not close: " << s.describeWindows();
    EXPECT_TRUE(s.waitForFocus(s.mainWindow())) << "the keyboard went to no window";

    const qsizetype before = s.programWindows().size();
    s.keys({QStringLiteral("alt+o")});
    EXPECT_TRUE(s.waitFor([&] { return s.programWindows().size() > before; }))
        << "Alt+O opened no menu: " << s.describeWindows();
}

INSTANTIATE_TEST_SUITE_P(, KeyboardAfterClose, testing::Combine(testing::ValuesIn(kClosings), testing::Bool()),
                         [](const testing::TestParamInfo<Case> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "UnderOpenbox" : "BareDisplay");
                         });

} // namespace
