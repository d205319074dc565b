// A document's close question answered from the keyboard, with a letter typed right behind the
// answer, through the X server as a quick typist gives it: the answer is final, and the letter
// behind it reaches no document, neither the one asked about nor the one beneath.
#include "DesktopSession.h"
#include "NotesFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using halvex::test::ChangedNotes;
using halvex::test::DesktopSession;
using halvex::test::Keys;
using halvex::test::FileBytes;
using halvex::test::MiddleNote;
using halvex::test::NoteCell;
using halvex::test::SelectNote;
using halvex::test::WaitUntilShown;
using halvex::test::WriteNotesFile;

namespace {

struct Answer {
    const char *name;
    QStringList keys; // after Ctrl+W: the answer, then a letter
    int keyGapMs;
    bool windowManager;
    bool keepsOpen; // the answer calls the close off (Cancel); else it is No
};

void PrintTo(const Answer &answer, std::ostream *out)
{
    *out << answer.name;
}

class AnsweredClose : public testing::TestWithParam<Answer> {};

// Two documents: in the one beneath, a note cell is current, so that a letter reaching it would
// replace the note; in the one on top, a note is typed and its editor left open. Ctrl+W asks to
// save it. Cancel (C, Alt+C, Escape) keeps it open and unsaved, with the typed note, which Ctrl+S
// then writes; No closes it unsaved. The letter typed right behind the answer changes nothing.
TEST_P(AnsweredClose, TheLetterTypedBehindTheAnswerReachesNoDocument)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString beneath = WriteNotesFile(s.path(QStringLiteral("a.bas")));
    const QString onTop = WriteNotesFile(s.path(QStringLiteral("b.bas")));
    const QByteArray onTopBytes = FileBytes(onTop);
    DesktopSession::Setup setup;
    setup.windowManager = GetParam().windowManager;
    setup.arguments = {beneath};
    ASSERT_TRUE(s.start(setup));
    const QPoint cell = MiddleNote(s);
    ASSERT_TRUE(SelectNote(s, cell));
    s.keys({QStringLiteral("ctrl+o")});
    const QString open = s.waitForWindow(QStringLiteral("^Open$"));
    ASSERT_FALSE(open.isEmpty()) << "no Open dialog: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(open));
    s.type(onTop);
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitUntilOpened(onTop));
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));
    ASSERT_TRUE(SelectNote(s, cell));
    s.keys({QStringLiteral("F2")});
    ASSERT_TRUE(WaitUntilShown(s, cell, NoteCell::Editing, "F2 on a note"));
    s.keys({QStringLiteral("ctrl+a")});
    s.type(QStringLiteral("abc"));

    s.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(GetParam().keyGapMs),
                          QStringLiteral("ctrl+w")}
              + GetParam().keys);
    ASSERT_TRUE(s.waitUntilRanOn());
    ASSERT_TRUE(s.waitFor([&] { return s.programWindows().size() == 1; })) << "a question stays: " << s.describeWindows();
    ASSERT_TRUE(s.waitUntilRanOn());
    EXPECT_EQ(FileBytes(onTop), onTopBytes) << "the document asked about was saved";

    s.keys({QStringLiteral("ctrl+s")});
    if (GetParam().keepsOpen) {
        ASSERT_TRUE(s.waitFor([&] { return FileBytes(onTop) != onTopBytes; }))
            << "the document kept open was not saved: " << s.describeWindows();
        const QStringList changed = ChangedNotes(onTop, QStringLiteral("Sample %1")).value_or(QStringList());
        ASSERT_EQ(changed.size(), 1) << changed.join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(changed.first().endsWith(QLatin1String(": abc"))) << changed.first().toStdString();
    } else {
        ASSERT_TRUE(s.waitUntilRanOn());
        EXPECT_EQ(FileBytes(onTop), onTopBytes) << "the document closed by No was saved";
    }
    const QStringList changedBeneath = ChangedNotes(beneath, QStringLiteral("Sample %1")).value_or(QStringList());
    EXPECT_TRUE(changedBeneath.isEmpty()) << "the document beneath: " << changedBeneath.join(QLatin1String(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , AnsweredClose,
    testing::Values(Answer{"CThenYFortyMsApart", Keys({"c", "y"}), 40, true, true},
                    Answer{"CThenYAtOnce", Keys({"c", "y"}), 0, true, true},
                    Answer{"AltCThenYFortyMsApart", Keys({"alt+c", "y"}), 40, true, true},
                    Answer{"EscapeThenYTwelveMsApart", Keys({"Escape", "y"}), 12, true, true},
                    Answer{"EscapeThenYFortyMsApart", Keys({"Escape", "y"}), 40, true, true},
                    Answer{"NoThenYAtOnce", Keys({"n", "y"}), 0, true, false},
                    Answer{"NoThenYTwelveMsApart", Keys({"n", "y"}), 12, true, false},
                    Answer{"NoThenYFortyMsApart", Keys({"n", "y"}), 40, true, false},
                    Answer{"NoThenReturnAtOnce", Keys({"n", "Return", "y"}), 0, true, false},
                    Answer{"NoThenYFortyMsApartBareDisplay", Keys({"n", "y"}), 40, false, false},
                    Answer{"CThenYFortyMsApartBareDisplay", Keys({"c", "y"}), 40, false, true}),
    [](const testing::TestParamInfo<Answer> &info) { return std::string(info.param.name); });

} // namespace
