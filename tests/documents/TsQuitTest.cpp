// The program's end with two time-scan documents, one of them measuring: every question comes
// before anything changes, and only an end that every answer lets go stops, saves and releases.
#include "TsWindowFixture.h"

#include "../datafiles/ByteBuilder.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QMdiArea>

#include <deque>

namespace halvex {
namespace {

using Answer = CommonDialog::Answer;

class TsQuitTest : public TsWindowFixture {
protected:
    // A document in the workspace, which owns it.
    FrmTS *showDocument()
    {
        auto *doc = new FrmTS(*main);
        main->showDocument(doc);
        doc->BlankDone = true;
        return doc;
    }
};

TEST_F(TsQuitTest, EveryAnswerComesFirstAndAnyNoKeepsEverything)
{
    const QString quit = ResString(1103), save = ResString(1210), stop = ResString(1211), anyway = ResString(3101);
    const QString idlePath = dir.filePath("idle.tis"), measuredPath = dir.filePath("measured.tis");
    struct Attempt {
        const char *name;
        std::deque<Answer> answers;
        std::deque<QString> paths;
        QStringList questions;
        const char *fault = nullptr;
    };
    // The idle document is asked first (it was opened first), the measuring one after it.
    const Attempt refused[] = {
        {"no to quitting", {Answer::No}, {}, {quit}},
        {"cancel at the idle document", {Answer::Yes, Answer::Cancel}, {}, {quit, save}},
        {"no to the stop, the idle file already chosen", {Answer::Yes, Answer::Yes, Answer::No}, {idlePath},
         {quit, save, stop}},
        {"cancel at the measured points", {Answer::Yes, Answer::No, Answer::Yes, Answer::Cancel}, {}, {quit, save, stop, save}},
        {"the save dialog of the measured points cancelled", {Answer::Yes, Answer::No, Answer::Yes, Answer::Yes}, {},
         {quit, save, stop, save}},
        {"no to closing without the instrument's answer", {Answer::Yes, Answer::No, Answer::Yes, Answer::No}, {},
         {quit, save, stop, save, anyway}, "fault getwl:wrong-echo"},
    };
    const Attempt agreed = {"yes to everything", {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes},
                            {idlePath, measuredPath}, {quit, save, stop, save}};

    connectTo();
    standAt(546);
    main->show();
    plan(0, 0, 0); // one point, left unsaved
    FrmTS *idle = showDocument();
    dialogs->answers = {Answer::No};
    runTest(*idle);
    ASSERT_TRUE(idle->DataModified());
    plan(0, 100, 0); // 1001 points at 100 ms
    FrmTS *measuring = showDocument();
    ASSERT_EQ(main->ActiveForm(), measuring);

    size_t next = 0;
    bool inAttempt = false;
    EventProbe quitting([&] {
        // One attempt per point, between the test's transactions.
        if (inAttempt || !measuring->TestRunning() || main->sciPort().busy()
            || measuring->RecordNo() < 2 + int(next) || next > std::size(refused))
            return;
        inAttempt = true;
        const Attempt &a = next < std::size(refused) ? refused[next] : agreed;
        SCOPED_TRACE(a.name);
        ++next;
        dialogs->shown.clear();
        dialogs->answers = a.answers;
        dialogs->paths = a.paths;
        if (a.fault) {
            EXPECT_TRUE(sim.setControl({a.fault}));
        }
        sim.clearLog();
        const bool closed = main->close();
        EXPECT_TRUE(sim.setControl({}));
        EXPECT_EQ(shownTexts("question"), a.questions);
        EXPECT_TRUE(dialogs->answers.empty() && dialogs->paths.empty());
        EXPECT_FALSE(closed); // the agreed end waits for the test to end
        // The instrument is asked only once every document has let the program go.
        EXPECT_EQ(sent().contains(QStringLiteral("getwl")), a.fault != nullptr || &a == &agreed);
        if (&a != &agreed) {
            EXPECT_TRUE(measuring->TestRunning());
            EXPECT_TRUE(main->ConnectFlag);
            EXPECT_FALSE(sent().contains(QStringLiteral("quit")));
            EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
            EXPECT_TRUE(idle->DataModified());
            EXPECT_FALSE(QFileInfo::exists(idlePath));
        }
        inAttempt = false;
    });
    measuring->mmuStartTest();
    EXPECT_TRUE(WaitFor([&] { return !main->isVisible(); }, 60000));
    EXPECT_EQ(next, std::size(refused) + 1);
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_TRUE(sent().contains(QStringLiteral("quit")));
    EXPECT_FALSE(idle->DataModified());
    EXPECT_EQ(test::ReadBytes(idlePath).size(), 174 + 12);
    EXPECT_FALSE(measuring->DataModified());
    EXPECT_GE(measuring->RecordNo(), 2 + int(std::size(refused)));
    EXPECT_EQ(test::ReadBytes(measuredPath).size(), 174 + 12 * measuring->RecordNo());
}

} // namespace
} // namespace halvex
