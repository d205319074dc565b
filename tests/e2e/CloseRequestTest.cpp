// Closes the user asks through the window manager, under openbox: the main window's close button
// while a box stands is carried out once the box has ended, as the quit keys are.
#include "DesktopSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

using halvex::test::DesktopSession;

namespace {

// What stands over the main window when its close is asked.
struct Box {
    const char *name;
    bool document; // a document is open, so the program asks before it ends
};

void PrintTo(const Box &box, std::ostream *out)
{
    *out << box.name;
}

class WindowManagerClose : public testing::TestWithParam<Box> {};

// The close asked while the box stands leaves the box standing; once the box ends, the program
// asks its quit question where it has a document (Return: Yes), and ends.
TEST_P(WindowManagerClose, UnderABoxIsCarriedOutOnceTheBoxEnds)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    DesktopSession::Setup setup;
    if (GetParam().document)
        setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    ASSERT_TRUE(s.start(setup));
    ASSERT_TRUE(GetParam().document ? s.connect() : s.waitUntilConnected());
    QString box;
    if (GetParam().document) { // a damaged file sent by another program: its error box
        const QString damaged = s.path(QStringLiteral("damaged.bas"));
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a data file") > 0);
        file.close();
        ASSERT_TRUE(s.sendFile(damaged));
        ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() > 1; })) << s.describeWindows();
        box = s.programWindows().constLast();
    } else {
        box = s.waitForWindow(QStringLiteral("^New File$"));
    }
    ASSERT_FALSE(box.isEmpty());
    ASSERT_TRUE(s.waitForFocus(box)) << s.describeWindows();

    ASSERT_TRUE(s.closeThroughWindowManager(s.mainWindow()));
    ASSERT_TRUE(s.programWindows().contains(box)) << "the box went with the close";
    s.keys({GetParam().document ? QStringLiteral("Return") : QStringLiteral("Escape")});
    if (GetParam().document) {
        ASSERT_TRUE(s.waitFor([&] {
            const QStringList windows = s.programWindows();
            return !windows.contains(box) && windows.size() > 1;
        })) << "no quit question: " << s.describeWindows();
        const QString question = s.programWindows().constLast();
        ASSERT_TRUE(s.waitForFocus(question)) << s.describeWindows();
        s.keys({QStringLiteral("Return")});
    }
    EXPECT_TRUE(s.waitUntilEnded()) << "the close was lost: " << s.describeWindows();
}

INSTANTIATE_TEST_SUITE_P(, WindowManagerClose,
                         testing::Values(Box{"NewFileGuide", false}, Box{"ErrorBoxOverADocument", true}),
                         [](const testing::TestParamInfo<Box> &info) { return std::string(info.param.name); });

} // namespace
