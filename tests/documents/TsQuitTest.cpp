// The program's end with two time-scan documents, one of them measuring: each answer is carried
// out as it is given (the idle points saved at their question, the test stopped at its Yes), the
// measuring document is asked last, and only an end that every answer lets go writes the
// stopped test's points and releases.
// From the Yes to quitting on, files sent by other programs wait (new ones are refused as BUSY)
// and the live readings stay stopped: the end carried out drops the files, the end called off
// opens them.
#include "TsWindowFixture.h"

#include "../datafiles/ByteBuilder.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>
#include <QLocalSocket>
#include <QMdiArea>

#include <deque>
#include <functional>
#include <ostream>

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

    // A shown main window with a link-execute server, connected, at 546 nm, and a document whose
    // test (30 s, a point every 0.1 s, on the real clock) has read two points.
    FrmTS *measuringWithLinkServer()
    {
        linkServerName = dir.filePath("link");
        tsWaitClock = WaitClock{};
        connectTo();
        standAt(546);
        main->show();
        plan(0, 30, 0);
        FrmTS *doc = showDocument();
        doc->mmuStartTest();
        EXPECT_TRUE(WaitFor([&] { return doc->RecordNo() >= 2; }, 30000));
        return doc;
    }

    // Sends a path as another program does and returns the answer line.
    QByteArray send(const QString &path) const
    {
        QLocalSocket client;
        client.connectToServer(linkServerName);
        client.write(path.toUtf8() + '\n');
        QByteArray reply;
        EXPECT_TRUE(WaitFor([&] {
            reply += client.readAll();
            return reply.endsWith('\n');
        }));
        return reply;
    }

    // Sends a path while a modal box stands, as under the real quit question, and returns the answer.
    QByteArray sendUnderABox(const QString &path)
    {
        QByteArray reply;
        QDialog box(main.get());
        box.setModal(true);
        QTimer::singleShot(0, &box, [&] {
            reply = send(path);
            box.accept();
        });
        box.exec();
        return reply;
    }

    // A file whose header no reader takes.
    QString damagedFile()
    {
        const QString path = dir.filePath("damaged.tis");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200, 'x'));
        return path;
    }

    QStringList replies; // the answers to the files sent, in order
};

TEST_F(TsQuitTest, EachAnswerIsCarriedOutWhenGiven)
{
    const QString quit = ResString(1103), save = ResString(1210), stop = ResString(1211);
    const QString idlePath = dir.filePath("idle.tis"), measuredPath = dir.filePath("measured.tis");
    struct Attempt {
        const char *name;
        std::deque<Answer> answers;
        std::deque<QString> paths;
        QStringList questions;
        bool idleSaved; // after the attempt
    };
    // The idle document is asked first although it was opened second: the measuring one comes last.
    const Attempt refused[] = {
        {"no to quitting", {Answer::No}, {}, {quit}, false},
        {"cancel at the idle document", {Answer::Yes, Answer::Cancel}, {}, {quit, save}, false},
        {"the idle document's save dialog cancelled", {Answer::Yes, Answer::Yes}, {}, {quit, save}, false},
        {"no to the stop after the idle points were saved", {Answer::Yes, Answer::Yes, Answer::No}, {idlePath},
         {quit, save, stop}, true},
    };
    const Attempt agreed = {"yes to everything", {Answer::Yes, Answer::Yes, Answer::Yes}, {measuredPath},
                            {quit, stop, save}, true};

    connectTo();
    standAt(546);
    main->show();
    plan(0, 100, 0); // 1001 points at 100 ms
    FrmTS *measuring = showDocument();
    plan(0, 1, 9); // one point (the interval is a minute), left unsaved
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
        sim.clearLog();
        const bool closed = main->close();
        EXPECT_EQ(shownTexts("question"), a.questions);
        EXPECT_TRUE(dialogs->answers.empty() && dialogs->paths.empty());
        // The instrument is asked only once every document has let the program go.
        EXPECT_EQ(sent().contains(QStringLiteral("getwl")), &a == &agreed);
        EXPECT_EQ(idle->DataModified(), !a.idleSaved);
        EXPECT_EQ(QFileInfo::exists(idlePath), a.idleSaved);
        if (&a != &agreed) {
            EXPECT_FALSE(closed);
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

// A damaged file sent while the quit question stands is taken; Yes, then a file sent at the
// stop question (Yes) and one at the save question (Yes, a path) are refused as BUSY. Nothing
// opens while the stopped test ends: no error box, the points are written, "quit" is sent.
TEST_F(TsQuitTest, AnAgreedQuitDuringATestOpensNothingSentMeanwhile)
{
    FrmTS *doc = measuringWithLinkServer();
    const QString damaged = damagedFile(), valid = writeScan("sent.tis", {5000, 5100});
    const QString measuredPath = dir.filePath("measured.tis");
    dialogs->shown.clear();
    dialogs->paths = {measuredPath};
    dialogs->onQuestion = [&] {
        const QString text = dialogs->shown.last().text;
        replies << QString::fromUtf8(text == ResString(1103) ? sendUnderABox(damaged) : send(valid));
        dialogs->answers = {Answer::Yes};
    };
    bool readingsStarted = false;
    EventProbe readings([&] { readingsStarted = readingsStarted || main->sampleTimerActive(); });
    (void)main->close(); // at once, or once the stopped test has ended
    EXPECT_TRUE(WaitFor([&] { return !main->isVisible(); }, 30000));

    EXPECT_EQ(shownTexts("question"), QStringList({ResString(1103), ResString(1211), ResString(1210)}));
    EXPECT_EQ(replies, QStringList({"OK\n", "BUSY\n", "BUSY\n"}));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(readingsStarted);
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_EQ(sent().last(), QStringLiteral("quit"));
    EXPECT_EQ(test::ReadBytes(measuredPath).size(), 174 + 12 * doc->RecordNo());
}

// The same quit called off at the stop question: the test runs on, the file taken under the
// quit question opens then, one sent at the stop question was refused as BUSY, a file sent
// afterwards is taken and opens, and the live readings start again once the test has ended.
TEST_F(TsQuitTest, AQuitCalledOffAtTheStopQuestionLeavesTheProgramWorking)
{
    FrmTS *doc = measuringWithLinkServer();
    const QString held = writeScan("held.tis", {5000}), refused = writeScan("refused.tis", {5000}),
                  later = writeScan("later.tis", {5000});
    dialogs->shown.clear();
    dialogs->onQuestion = [&] {
        const bool quit = dialogs->shown.last().text == ResString(1103);
        replies << QString::fromUtf8(quit ? sendUnderABox(held) : send(refused));
        dialogs->answers = {quit ? Answer::Yes : Answer::No};
    };
    ASSERT_TRUE(WaitFor([&] { return main->sciPort().isFree(); })); // the quit is asked at once
    EXPECT_FALSE(main->close());
    dialogs->onQuestion = nullptr;
    EXPECT_EQ(shownTexts("question"), QStringList({ResString(1103), ResString(1211)}));
    EXPECT_TRUE(WaitFor([&] { return windowsOf("held.tis") == 1; }));
    replies << QString::fromUtf8(send(later));
    EXPECT_TRUE(WaitFor([&] { return windowsOf("later.tis") == 1; }));
    EXPECT_EQ(replies, QStringList({"OK\n", "BUSY\n", "OK\n"}));
    EXPECT_EQ(windowsOf("refused.tis"), 0);
    EXPECT_TRUE(doc->TestRunning());
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();

    dialogs->answers = {Answer::Yes};
    doc->mmuStopTest();
    EXPECT_TRUE(WaitFor([&] { return !doc->isBusy(); }));
    EXPECT_TRUE(main->sampleTimerActive());
}

// A quit called off after the Yes to the stop question (Cancel at the save question, the save
// dialog cancelled, No to closing without the instrument's answer) ends the test as Stop Test
// ends it: its points kept and unsaved, the live readings running again, Start offered, and the
// next Start measures afresh from 0 s.
TEST_F(TsQuitTest, AQuitCalledOffAfterTheStopQuestionEndsTheTest)
{
    const QString quit = ResString(1103), stop = ResString(1211), save = ResString(1210), anyway = ResString(3101);
    const struct {
        const char *name;
        std::deque<Answer> answers;
        QStringList questions;
        const char *fault;
    } rows[] = {
        {"cancel at the save question", {Answer::Yes, Answer::Yes, Answer::Cancel}, {quit, stop, save}, nullptr},
        {"the save dialog cancelled", {Answer::Yes, Answer::Yes, Answer::Yes}, {quit, stop, save}, nullptr},
        {"no to closing without the instrument's answer", {Answer::Yes, Answer::Yes, Answer::No, Answer::No},
         {quit, stop, save, anyway}, "fault getwl:wrong-echo"},
    };
    FrmTS *doc = measuringWithLinkServer();
    const auto enabled = [&](int command) { return main->commandBars().action(command)->isEnabled(); };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dialogs->shown.clear();
        dialogs->answers = row.answers;
        int pointsAtSave = -1;
        dialogs->onQuestion = [&] {
            if (dialogs->shown.last().text == save)
                pointsAtSave = doc->RecordNo();
        };
        if (row.fault) {
            EXPECT_TRUE(sim.setControl({row.fault}));
        }
        // Asked between the test's exchanges: one under way would hold the quit until its end.
        ASSERT_TRUE(WaitFor([&] { return main->sciPort().isFree(); }));
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(sim.setControl({}));
        dialogs->onQuestion = nullptr;
        EXPECT_EQ(shownTexts("question"), row.questions);
        EXPECT_TRUE(WaitFor([&] { return !doc->isBusy() && main->sampleTimerActive(); }));
        EXPECT_FALSE(doc->TestRunning());
        EXPECT_GE(pointsAtSave, 2);
        EXPECT_EQ(doc->RecordNo(), pointsAtSave);
        EXPECT_TRUE(doc->DataModified());
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
        EXPECT_TRUE(enabled(304) && enabled(315));
        EXPECT_FALSE(enabled(FrmMain::kStopTestCommand));
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();

        dialogs->answers = {Answer::No}; // the unsaved points go
        doc->mmuStartTest();
        EXPECT_TRUE(WaitFor([&] { return doc->RecordNo() >= 2; }, 30000));
        EXPECT_TRUE(doc->TestRunning());
        EXPECT_LT(doc->TestTime().at(0), 1.0);
    }
    dialogs->answers = {Answer::Yes};
    doc->mmuStopTest();
    EXPECT_TRUE(WaitFor([&] { return !doc->isBusy(); }));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tis")}), QStringList()); // nothing was written
}

} // namespace
} // namespace halvex

namespace halvex {
namespace {

// A close of the main window asked again while a question of an agreed quit stands.
struct CloseAskedAgain {
    const char *name;
    int question; // the string number of the question it is asked under
    std::function<void(FrmMain &main, QWidget &box)> ask;
};

void PrintTo(const CloseAskedAgain &row, std::ostream *out)
{
    *out << row.name;
}

class TsQuitAskedAgain : public TsQuitTest, public ::testing::WithParamInterface<CloseAskedAgain> {};

// The window manager closes the main window during a test (its close request, sent to the
// window as the platform sends it), Yes to quitting, and while the stop question or the save
// question stands as a modal box the close is asked again. That close is the same quit: the box
// stays until the user answers it (Yes to the stop, Yes to saving, with a path), the stopped
// test's points are written, "quit" reaches the instrument once, the settings are written, and
// only then does the program end.
TEST_P(TsQuitAskedAgain, GoesThroughEveryQuestionOnce)
{
    FrmTS *doc = measuringWithLinkServer();
    const QString settingsPath = dir.filePath("config.ini"), measuredPath = dir.filePath("measured.tis");
    ASSERT_FALSE(test::ReadBytes(settingsPath).contains("Windows Width")); // written as the program ends
    dialogs->shown.clear();
    dialogs->paths = {measuredPath};
    QStringList answered; // the questions whose box the user answered
    dialogs->onQuestion = [&] {
        const QString text = dialogs->shown.last().text;
        QDialog box(main.get());
        box.setModal(true);
        QTimer::singleShot(0, &box, [&] {
            if (text == ResString(GetParam().question))
                GetParam().ask(*main, box);
            QMetaObject::invokeMethod(&box, &QDialog::accept, Qt::QueuedConnection); // the user's answer
        });
        const bool accepted = box.exec() == QDialog::Accepted;
        dialogs->answers = {accepted ? Answer::Yes : Answer::Cancel};
        if (accepted)
            answered << text;
    };
    QStringList answeredAtTheEnd;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, main.get(), [&] { answeredAtTheEnd = answered; });
    QTimer::singleShot(0, main.get(), [&] {
        QCloseEvent request;
        QCoreApplication::sendEvent(main->windowHandle(), &request);
    });
    QTimer limit;
    limit.callOnTimeout([] { QCoreApplication::exit(1); });
    limit.start(30000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program did not end";

    const QStringList questions = {ResString(1103), ResString(1211), ResString(1210)};
    EXPECT_EQ(shownTexts("question"), questions);
    EXPECT_EQ(answeredAtTheEnd, questions) << "the program ended before every question was answered";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(sent().count(QStringLiteral("quit")), 1);
    EXPECT_EQ(test::ReadBytes(measuredPath).size(), 174 + 12 * doc->RecordNo());
    EXPECT_TRUE(test::ReadBytes(settingsPath).contains("Windows Width")) << "the settings were not written";
}

void PressQuitKeys(FrmMain &, QWidget &box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"));
    QApplication::sendEvent(&box, &press);
}

void CloseMainWindow(FrmMain &main, QWidget &)
{
    EXPECT_FALSE(main.close()) << "a second close was taken as carried out";
}

void FileExit(FrmMain &main, QWidget &)
{
    main.commandBars().action(117)->trigger();
}

INSTANTIATE_TEST_SUITE_P(
    , TsQuitAskedAgain,
    ::testing::Values(CloseAskedAgain{"CloseUnderTheStopQuestion", 1211, CloseMainWindow},
                      CloseAskedAgain{"QuitKeysUnderTheStopQuestion", 1211, PressQuitKeys},
                      CloseAskedAgain{"FileExitUnderTheStopQuestion", 1211, FileExit},
                      CloseAskedAgain{"CloseUnderTheSaveQuestion", 1210, CloseMainWindow},
                      CloseAskedAgain{"QuitKeysUnderTheSaveQuestion", 1210, PressQuitKeys},
                      CloseAskedAgain{"FileExitUnderTheSaveQuestion", 1210, FileExit}),
    [](const ::testing::TestParamInfo<CloseAskedAgain> &info) { return std::string(info.param.name); });

} // namespace
} // namespace halvex
