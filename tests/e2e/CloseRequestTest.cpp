// Closes the user asks through the window manager, under openbox: the main window's close button
// while a box stands is carried out once the box has ended, as the quit keys are; asked again
// while a question of the quit stands, it is the same quit and skips nothing.
#include "DesktopSession.h"
#include "NotesFile.h"

#include "datafiles/BasicFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace halvex;
using halvex::test::DesktopSession;
using halvex::test::ChangedNotes;
using halvex::test::FileBytes;
using halvex::test::StartEditingANote;
using halvex::test::WriteNotesFile;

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
        ASSERT_TRUE(s.waitFor([&] { return !(box = s.windowBesideMain()).isEmpty(); })) << s.describeWindows();
    } else {
        box = s.waitForWindow(QStringLiteral("^New File$"));
    }
    ASSERT_FALSE(box.isEmpty()) << "no box: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(box));

    ASSERT_TRUE(s.closeThroughWindowManager(s.mainWindow()));
    ASSERT_TRUE(s.programWindows().contains(box)) << "the box went with the close";
    s.keys({GetParam().document ? QStringLiteral("Return") : QStringLiteral("Escape")});
    if (GetParam().document) {
        ASSERT_TRUE(s.waitFor([&] {
            const QStringList windows = s.programWindows();
            return !windows.contains(box) && windows.size() > 1;
        })) << "no quit question: " << s.describeWindows();
        const QString question = s.windowBesideMain();
        ASSERT_TRUE(s.waitForFocus(question));
        s.keys({QStringLiteral("Return")});
    }
    EXPECT_TRUE(s.waitUntilEnded()) << "the close was lost";
}

INSTANTIATE_TEST_SUITE_P(, WindowManagerClose,
                         testing::Values(Box{"NewFileGuide", false}, Box{"ErrorBoxOverADocument", true}),
                         [](const testing::TestParamInfo<Box> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// How the simulator answers.
struct Pace {
    const char *name;
    QStringList simulatorOptions;
};

void PrintTo(const Pace &pace, std::ostream *out)
{
    *out << pace.name;
}

class WindowManagerCloseAgain : public testing::TestWithParam<Pace> {};

// How many of the notes saved in `file` read "kept"; none where it does not read.
int KeptNotes(const QString &file)
{
    int kept = 0;
    if (const std::optional<BasicFileContents> saved = BasicFileReadAll(file)) {
        for (const auto &record : saved->records)
            kept += record.Note == QLatin1String("kept") ? 1 : 0;
    }
    return kept;
}

// A note typed into a photometry document and not saved. The window manager closes the main
// window, Return (Yes) to quitting, and while the save question stands the window manager closes
// the main window again: the question stays, and its Yes saves the note; then "quit" reaches the
// instrument once, the settings are written and the program ends.
TEST_P(WindowManagerCloseAgain, UnderTheSaveQuestionOfAQuitLosesNothing)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    const QByteArray original = FileBytes(file);
    ASSERT_TRUE(StartEditingANote(s, file, GetParam().simulatorOptions));
    s.type(QStringLiteral("kept"));
    s.keys({QStringLiteral("Return")});
    ASSERT_FALSE(s.settingsText().contains(QLatin1String("Windows Width"))); // written as the program ends

    ASSERT_TRUE(s.closeThroughWindowManager(s.mainWindow()));
    ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() == 2; })) << "no quit question: " << s.describeWindows();
    const QString quitBox = s.windowBesideMain();
    ASSERT_TRUE(s.waitForFocus(quitBox));
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitFor([&] {
        const QStringList windows = s.programWindows();
        return windows.size() == 2 && !windows.contains(quitBox);
    })) << "no save question: " << s.describeWindows();
    const QString saveBox = s.windowBesideMain();
    ASSERT_TRUE(s.waitForFocus(saveBox));

    ASSERT_TRUE(s.closeThroughWindowManager(s.mainWindow()));
    // The close request reaches the program before the key: a program that took it as its end
    // has gone, or has closed the question, before the key comes.
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitUntilEnded());
    ASSERT_TRUE(FileBytes(file) != original) << "the note was lost";
    EXPECT_EQ(KeptNotes(file), 1);
    EXPECT_EQ(s.commands().count(QStringLiteral("quit")), 1) << s.commands().join(',').toStdString();
    EXPECT_TRUE(s.settingsText().contains(QLatin1String("Windows Width"))) << "the settings were not written";
}

INSTANTIATE_TEST_SUITE_P(
    , WindowManagerCloseAgain,
    testing::Values(Pace{"InstrumentPace", {}},
                    Pace{"RepliesLate", {QStringLiteral("--fault"), QStringLiteral("*:delay=300")}},
                    // Every reply 900 ms late, but for the two that the program waits only a second
                    // for, the instrument's check and a live reading: 300 ms late as above, so that
                    // a busy machine's own delays do not turn them into failed exchanges. (A later
                    // fault of a command replaces the delay of "*".)
                    Pace{"RepliesVeryLate",
                         {QStringLiteral("--fault"), QStringLiteral("*:delay=900"), QStringLiteral("--fault"),
                          QStringLiteral("check:delay=300"), QStringLiteral("--fault"), QStringLiteral("ge:delay=300")}}),
    [](const testing::TestParamInfo<Pace> &info) { return std::string(info.param.name); });

// A note typed and Return, then the window manager's close, all while the program was busy (it
// reads them in one batch): the note is in the document before the close asks its questions, so
// that the quit asks whether to save it, and Yes saves it.
TEST(WindowManagerCloseAfterKeys, TheKeysTypedBeforeItActFirst)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    ASSERT_TRUE(StartEditingANote(s, file, {}));
    s.whileHeld([&] {
        s.type(QStringLiteral("kept"));
        s.keys({QStringLiteral("Return")});
        EXPECT_TRUE(s.closeThroughWindowManager(s.mainWindow()));
    });
    ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() == 2; })) << "no quit question: " << s.describeWindows();
    const QString quitBox = s.windowBesideMain();
    ASSERT_TRUE(s.waitForFocus(quitBox));
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitFor([&] {
        const QStringList windows = s.programWindows();
        return windows.size() == 2 && !windows.contains(quitBox);
    })) << "no save question, the note was lost: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(s.windowBesideMain()));
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitUntilEnded());
    EXPECT_EQ(KeptNotes(file), 1);
}

// How the quit and its answers come: read by the program at once (it was held still), or handed on
// while it runs, a few milliseconds apart.
struct QuitBurst {
    const char *name;
    QStringList simulatorOptions;
    int keyGapMs; // 0: read at once
};

void PrintTo(const QuitBurst &burst, std::ostream *out)
{
    *out << burst.name;
}

// A note typed, then Ctrl+Q and the letters of both answers, Y to quitting and Y to saving: each
// letter answers its own question, none reaches the note, the note is saved and the program ends;
// also where the quit first waits for a live reading under way (each 300 ms late).
class QuitKeys : public testing::TestWithParam<QuitBurst> {};

TEST_P(QuitKeys, TheQuitAndBothAnswersTypedAtOnce)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    ASSERT_TRUE(StartEditingANote(s, file, GetParam().simulatorOptions));
    s.type(QStringLiteral("kept"));
    s.keys({QStringLiteral("Return")});
    const QStringList keys = {QStringLiteral("ctrl+q"), QStringLiteral("y"), QStringLiteral("y")};
    if (GetParam().keyGapMs == 0)
        s.whileHeld([&] { s.keys(keys); });
    else
        s.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(GetParam().keyGapMs)} + keys);
    ASSERT_TRUE(s.waitUntilEnded()) << "a question stays open";
    EXPECT_EQ(KeptNotes(file), 1);
}

const QStringList kReadingsLate = {QStringLiteral("--fault"), QStringLiteral("ge:delay=300")};

INSTANTIATE_TEST_SUITE_P(, QuitKeys,
                         testing::Values(QuitBurst{"InstrumentPace", {}, 0}, QuitBurst{"ReadingsLate", kReadingsLate, 0},
                                         QuitBurst{"TwelveMsApart", {}, 12}, QuitBurst{"FortyMsApart", {}, 40},
                                         QuitBurst{"TwelveMsApartReadingsLate", kReadingsLate, 12}),
                         [](const testing::TestParamInfo<QuitBurst> &info) { return std::string(info.param.name); });

// The quit called off by its answer, and a letter typed at once after it.
struct CalledOff {
    const char *name;
    QStringList keys;
    int keyGapMs;
};

void PrintTo(const CalledOff &burst, std::ostream *out)
{
    *out << burst.name;
}

class CalledOffQuit : public testing::TestWithParam<CalledOff> {};

// A note typed, its editor left open, then Ctrl+Q, No to quitting and a letter, typed at once: the
// letter came with the answer that ended the questions, and reaches no cell; the note keeps what
// was typed, once kept by Return and saved.
TEST_P(CalledOffQuit, TheKeysTypedWithTheAnswerReachNoCell)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    const QByteArray original = FileBytes(file);
    ASSERT_TRUE(StartEditingANote(s, file, {}));
    s.type(QStringLiteral("abc"));
    s.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(GetParam().keyGapMs)}
              + GetParam().keys);
    ASSERT_TRUE(s.waitUntilRanOn());
    ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() == 1; })) << "a question stays: " << s.describeWindows();
    s.keys({QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(s.waitFor([&] { return FileBytes(file) != original; })) << "nothing saved: " << s.describeWindows();
    const QStringList changed = ChangedNotes(file, QStringLiteral("Sample %1")).value_or(QStringList());
    ASSERT_EQ(changed.size(), 1) << changed.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(changed.first().endsWith(QLatin1String(": abc"))) << changed.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , CalledOffQuit,
    testing::Values(CalledOff{"NoThenYAtOnce", {QStringLiteral("ctrl+q"), QStringLiteral("n"), QStringLiteral("y")}, 0},
                    CalledOff{"NoThenYFortyMsApart", {QStringLiteral("ctrl+q"), QStringLiteral("n"), QStringLiteral("y")}, 40},
                    CalledOff{"EscapeThenAAtOnce", {QStringLiteral("ctrl+q"), QStringLiteral("Escape"), QStringLiteral("a")}, 0}),
    [](const testing::TestParamInfo<CalledOff> &info) { return std::string(info.param.name); });

} // namespace
