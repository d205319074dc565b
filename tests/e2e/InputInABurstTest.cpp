// Keys and clicks that reach the program in one burst while it runs, as a remote desktop over a
// slow link or a script hands them on (xdotool with 0 to 12 ms between events, the program not
// held): a click stays one click, and an answer typed with the command that asks reaches its
// question (the quit's answers: QuitKeys, in CloseRequestTest.cpp).
#include "DesktopSession.h"
#include "NotesFile.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace halvex;
using halvex::test::ChangedNotes;
using halvex::test::DesktopSession;
using halvex::test::FileBytes;
using halvex::test::kTextExport;
using halvex::test::MiddleNote;
using halvex::test::NoteCell;
using halvex::test::SelectNote;
using halvex::test::SelectedRowHeight;
using halvex::test::ShownAt;
using halvex::test::WriteNotesFile;

namespace {

QStringList XdotoolArgs(std::initializer_list<const char *> words)
{
    QStringList args;
    for (const char *word : words)
        args << QLatin1String(word);
    return args;
}

QStringList MoveAndClick(QPoint at)
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1")};
}

// The program with the example photometry file open, its main window with the keyboard.
testing::AssertionResult StartWithTheExample(DesktopSession &s)
{
    DesktopSession::Setup setup;
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    return s.waitForFocus(s.mainWindow());
}

class ClickInABurst : public testing::TestWithParam<bool> {};

// A note selected by a click, then at once "abc", a move to the note two rows below and a click:
// the keys reach the first note, and the click selects the other as a single click does (End, X
// and Return then type over it), never opening its editor on its text as a double-click would.
TEST_P(ClickInABurst, StaysOneClick)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    DesktopSession::Setup setup;
    setup.windowManager = GetParam();
    setup.arguments = {file};
    ASSERT_TRUE(s.start(setup));
    const QRect window = s.geometry(s.mainWindow());
    const QPoint first(window.right() - 200, window.center().y());
    s.click(first);
    QImage screen;
    ASSERT_TRUE(s.waitFor([&] {
        screen = s.screenshot();
        return !screen.isNull() && ShownAt(screen, first) == NoteCell::Selected;
    })) << "the click selected no note: " << s.describeWindows();
    const int rowHeight = SelectedRowHeight(screen, first);
    ASSERT_GT(rowHeight, 0) << "the selected note's row was not seen whole";
    const QPoint third(first.x(), first.y() + 2 * rowHeight);

    s.xdotool(XdotoolArgs({"key", "--delay", "0", "a", "b", "c"}) + MoveAndClick(third));
    // A window manager that focuses on a click holds the pointer until it has done so, while keys
    // given later go on: the next keys wait until the click has reached the note.
    NoteCell shown = NoteCell::Plain;
    ASSERT_TRUE(s.waitFor([&] {
        const QImage now = s.screenshot();
        shown = now.isNull() ? shown : ShownAt(now, third);
        return shown != NoteCell::Plain;
    })) << "the click reached no note: " << s.describeWindows();
    s.xdotool(XdotoolArgs({"key", "--delay", "12", "End", "X", "Return", "ctrl+s"}));
    ASSERT_TRUE(s.waitFor([&] { return ChangedNotes(file, QStringLiteral("Sample %1")).value_or(QStringList()).size() == 2; }))
        << "not saved with two notes changed (changed: "
        << ChangedNotes(file, QStringLiteral("Sample %1")).value_or(QStringList()).join(QLatin1String(", ")).toStdString()
        << "): " << s.describeWindows();
    const QStringList changed = *ChangedNotes(file, QStringLiteral("Sample %1"));
    const int row = changed.first().section(QLatin1Char(':'), 0, 0).toInt();
    EXPECT_EQ(changed.join(QLatin1String(", ")).toStdString(),
              QStringLiteral("%1: abc, %2: X").arg(row).arg(row + 2).toStdString());
}

std::string DisplayName(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "UnderOpenbox" : "BareDisplay";
}

INSTANTIATE_TEST_SUITE_P(, ClickInABurst, testing::Bool(), DisplayName);

// Clicks the note at `at`, types `mark` over it and keeps it with Return.
void MarkNoteAt(DesktopSession &s, QPoint at, const QString &mark)
{
    s.click(at);
    s.keys({mark, QStringLiteral("Return")});
}

class WheelInABurst : public testing::TestWithParam<bool> {};

// From a note selected in the middle of a long grid, thirty Downs and a wheel turn up over the
// grid, in one burst: the wheel scrolls the grid once the Downs have moved it, as it does when
// turned after them. The note under the pointer then lies above the one that the Downs alone
// leave there (taken first, at the keyboard's pace, and marked), never on it.
TEST_P(WheelInABurst, WaitsBehindTheKeys)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")), 200);
    DesktopSession::Setup setup;
    setup.windowManager = GetParam();
    setup.arguments = {file};
    ASSERT_TRUE(s.start(setup));
    const QPoint note = MiddleNote(s);
    const QStringList downs(30, QStringLiteral("Down"));

    ASSERT_TRUE(SelectNote(s, note));
    s.keys(downs);
    ASSERT_TRUE(s.waitUntilRanOn());
    MarkNoteAt(s, note, QStringLiteral("K"));
    // Back to the top, where the note under the pointer is the one selected first.
    s.xdotool(XdotoolArgs({"click", "--repeat", "60", "--delay", "5", "4"}));
    ASSERT_TRUE(s.waitUntilRanOn());
    ASSERT_TRUE(SelectNote(s, note));

    s.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + downs
              + XdotoolArgs({"click", "4"}));
    ASSERT_TRUE(s.waitUntilRanOn());
    MarkNoteAt(s, note, QStringLiteral("W"));
    s.keys({QStringLiteral("ctrl+s")});
    QStringList changed;
    const auto rowOf = [&](const QString &mark) {
        const QStringList found = changed.filter(QRegularExpression(QStringLiteral(": %1$").arg(mark)));
        return found.isEmpty() ? 0 : found.first().section(QLatin1Char(':'), 0, 0).toInt();
    };
    ASSERT_TRUE(s.waitFor([&] {
        changed = ChangedNotes(file, QStringLiteral("Sample %1")).value_or(QStringList());
        return rowOf(QStringLiteral("W")) > 0;
    })) << "not saved: " << s.describeWindows();
    EXPECT_GT(rowOf(QStringLiteral("K")), rowOf(QStringLiteral("W")))
        << "the wheel did not scroll the grid after the keys (notes changed: "
        << changed.join(QLatin1String(", ")).toStdString() << ")";
}

INSTANTIATE_TEST_SUITE_P(, WheelInABurst, testing::Bool(), DisplayName);

// The indicators of the check boxes within `area` of `screen`: squares of a plain grey border
// around a white inside, left to right and top to bottom as found.
std::vector<QRect> CheckBoxIndicators(const QImage &screen, const QRect &area)
{
    const auto grey = [&screen](int x, int y) { return qGray(screen.pixel(x, y)); };
    const auto plainLine = [&](int x, int y, int dx, int dy, int length, int value) {
        for (int i = 0; i < length; ++i)
            if (std::abs(grey(x + i * dx, y + i * dy) - value) > 8)
                return false;
        return true;
    };
    std::vector<QRect> found;
    const QRect inside = area & screen.rect().adjusted(0, 0, -20, -20);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int border = grey(x + 1, y);
            if (border > 200 || border < 120 || !plainLine(x + 1, y, 1, 0, 10, border))
                continue;
            for (int side = 12; side <= 18; ++side) {
                const QRect box(x, y, side, side);
                const bool square = plainLine(x + 1, y + side - 1, 1, 0, side - 2, border)
                    && plainLine(x, y + 1, 0, 1, side - 2, border) && plainLine(x + side - 1, y + 1, 0, 1, side - 2, border);
                if (square && grey(x + 2, y + side - 3) > 240) {
                    const bool known = std::any_of(found.begin(), found.end(), [&](const QRect &r) { return r.intersects(box); });
                    if (!known)
                        found.push_back(box);
                    break;
                }
            }
        }
    return found;
}

// Whether a check box's indicator shows its check mark: dark strokes inside it.
bool Checked(const QImage &screen, const QRect &indicator)
{
    int dark = 0;
    const QRect inside = indicator.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(screen.pixel(x, y)) < 100 ? 1 : 0;
    return dark > 4;
}

// In the new time scan's option dialog, with its wavelength box focused and marked, "451", a move
// to a check box and a click, in one burst: the box takes the digits and the check box turns once.
TEST(CheckBoxInABurst, TurnsOnce)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    ASSERT_TRUE(StartWithTheExample(s));
    s.keys({QStringLiteral("ctrl+n")});
    const QString guide = s.waitForWindow(QStringLiteral("^New File$"));
    ASSERT_FALSE(guide.isEmpty()) << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(guide));
    // From Quantitation, the guide's first choice, to Kinetics.
    s.keys({QStringLiteral("Down"), QStringLiteral("Return")});
    const QString option = s.waitForWindow(QStringLiteral("^Kinetics Option$"));
    ASSERT_FALSE(option.isEmpty()) << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(option));
    const QRect dialog = s.geometry(option);
    std::vector<QRect> boxes;
    QImage before;
    ASSERT_TRUE(s.waitFor([&] {
        before = s.screenshot();
        return !before.isNull() && !(boxes = CheckBoxIndicators(before, dialog)).empty();
    })) << "no check box seen in the dialog: " << s.describeWindows();
    const QRect box = boxes.front();

    s.xdotool(XdotoolArgs({"key", "--delay", "0", "4", "5", "1"}) + MoveAndClick(box.center()));
    ASSERT_TRUE(s.waitUntilRanOn());
    const QImage after = s.screenshot();
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(Checked(after, box), Checked(before, box)) << "the click turned the check box twice or not at all";
    s.keys({QStringLiteral("Escape")});
}

// A text export onto a file that exists: Return in its file dialog and Y, read by the program at
// once; the Y waits for the overwrite question that the Return brings and answers it, and the
// file is written.
TEST(OverwriteAnswerInABurst, ReachesTheQuestion)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    ASSERT_TRUE(StartWithTheExample(s));
    const QStringList before = s.files();
    s.keys(kTextExport);
    QString saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    ASSERT_FALSE(saveAs.isEmpty()) << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(saveAs));
    s.keys({QStringLiteral("Return")});
    QString exported;
    ASSERT_TRUE(s.waitFor([&] {
        const QStringList now = s.files().filter(QRegularExpression(QStringLiteral("\\.txt$")));
        exported = now.isEmpty() ? QString() : now.first();
        return !exported.isEmpty() && !before.contains(exported);
    })) << "the first export wrote no file: " << s.describeWindows();
    const QString path = s.path(exported);
    ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() == 1; })) << s.describeWindows();
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
    }

    s.keys(kTextExport);
    saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    ASSERT_FALSE(saveAs.isEmpty()) << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(saveAs));
    s.typeWhileHeld({QStringLiteral("Return"), QStringLiteral("y")});
    EXPECT_TRUE(s.waitFor([&] { return FileBytes(path) != "old"; }))
        << "the overwrite question was not answered: " << s.describeWindows();
    EXPECT_TRUE(s.waitFor([&] { return s.programWindows().size() == 1; })) << s.describeWindows();
}

} // namespace
