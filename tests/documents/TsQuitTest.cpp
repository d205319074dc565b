// The program's end with two time-scan documents, one of them measuring: each answer is carried
// out as it is given (the idle points saved at their question), the measuring document is asked
// last, and only an end that every answer lets go stops its test, writes its points and releases.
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

TEST_F(TsQuitTest, EachAnswerIsCarriedOutWhenGiven)
{
    const QString quit = ResString(1103), save = ResString(1210), stop = ResString(1211), anyway = ResString(3101);
    const QString idlePath = dir.filePath("idle.tis"), measuredPath = dir.filePath("measured.tis");
    struct Attempt {
        const char *name;
        std::deque<Answer> answers;
        std::deque<QString> paths;
        QStringList questions;
        bool idleSaved; // after the attempt
        const char *fault = nullptr;
    };
    // The idle document is asked first although it was opened second: the measuring one comes last.
    const Attempt refused[] = {
        {"no to quitting", {Answer::No}, {}, {quit}, false},
        {"cancel at the idle document", {Answer::Yes, Answer::Cancel}, {}, {quit, save}, false},
        {"the idle document's save dialog cancelled", {Answer::Yes, Answer::Yes}, {}, {quit, save}, false},
        {"no to the stop after the idle points were saved", {Answer::Yes, Answer::Yes, Answer::No}, {idlePath},
         {quit, save, stop}, true},
        {"cancel at the measured points", {Answer::Yes, Answer::Yes, Answer::Cancel}, {}, {quit, stop, save}, true},
        {"the save dialog of the measured points cancelled", {Answer::Yes, Answer::Yes, Answer::Yes}, {},
         {quit, stop, save}, true},
        {"no to closing without the instrument's answer", {Answer::Yes, Answer::Yes, Answer::No, Answer::No}, {},
         {quit, stop, save, anyway}, true, "fault getwl:wrong-echo"},
    };
    const Attempt agreed = {"yes to everything", {Answer::Yes, Answer::Yes, Answer::Yes}, {measuredPath},
                            {quit, stop, save}, true};

    connectTo();
    standAt(546);
    main->show();
    plan(0, 100, 0); // 1001 points at 100 ms
    FrmTS *measuring = showDocument();
    plan(0, 0, 0); // one point, left unsaved
    FrmTS *idle = showDocument();
    dialogs->answers = {Answer::No};
    runTest(*idle);
    ASSERT_TRUE(idle->DataModified());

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
        EXPECT_EQ(idle->DataModified(), !a.idleSaved);
        EXPECT_EQ(QFileInfo::exists(idlePath), a.idleSaved);
        if (&a != &agreed) {
            EXPECT_TRUE(measuring->TestRunning());
            EXPECT_TRUE(main->ConnectFlag);
            EXPECT_FALSE(sent().contains(QStringLiteral("quit")));
            EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
            EXPECT_FALSE(QFileInfo::exists(measuredPath));
        }
        inAttempt = false;
    });
    measuring->mmuStartTest();
    EXPECT_TRUE(WaitFor([&] { return !main->isVisible(); }, 60000));
    EXPECT_EQ(next, std::size(refused) + 1);
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_TRUE(sent().contains(QStringLiteral("quit")));
    EXPECT_EQ(test::ReadBytes(idlePath).size(), 174 + 12);
    EXPECT_FALSE(measuring->DataModified());
    EXPECT_GE(measuring->RecordNo(), 2 + int(std::size(refused)));
    EXPECT_EQ(test::ReadBytes(measuredPath).size(), 174 + 12 * measuring->RecordNo());
}

} // namespace
} // namespace halvex
