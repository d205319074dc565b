// Work asked for while the port is taken runs later for the window it was asked for, whichever
// window is active by then; a file sent by another program meanwhile opens once, after it.
#include "WaitingWorkFixture.h"
#include "WaitLimits.h"

#include "shell/CommandBars.h"

#include <QAction>
#include <QDialog>
#include <QLocalSocket>

using namespace halvex;

namespace {

using WaitingWorkTarget = WaitingWorkFixture;

// Start Test on the photometry window while a live reading waits, and a click on the kinetics
// tab before its answer: the reading is taken for the photometry window; the kinetics window
// neither moves the instrument nor asks for a blank, and stays the active one.
TEST_F(WaitingWorkTarget, AStartAskedDuringAReadingRunsForItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    const int records = photometry->GetRecordNo();
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        clickKineticsTab();
    });
    EXPECT_EQ(photometry->GetRecordNo(), records + 1);
    EXPECT_FALSE(kinetics->TestRunning());
    EXPECT_EQ(kinetics->RecordNo(), pointsInFile);
    EXPECT_EQ(swlTo340(), 0);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(main->ActiveForm(), kinetics.data());
}

// The same start, and the photometry window's close button clicked before the answer: the close
// waits in line behind the start, which reads for that window; then the window asks its save
// question (No) and goes. The kinetics window starts nothing.
TEST_F(WaitingWorkTarget, ACloseAskedAfterAStartWaitsBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    const int records = photometry->GetRecordNo();
    int recordsAtTheQuestion = -1;
    dialogs->onQuestion = [&] { recordsAtTheQuestion = photometry ? photometry->GetRecordNo() : -1; };
    dialogs->answers = {CommonDialog::Answer::No};
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        photometry->parentWidget()->close();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return photometry.isNull(); }, WaitMs()));
    EXPECT_EQ(recordsAtTheQuestion, records + 1);
    EXPECT_FALSE(kinetics->TestRunning());
    EXPECT_EQ(kinetics->RecordNo(), pointsInFile);
    EXPECT_EQ(swlTo340(), 0);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

// Start Test and Set Blank on the photometry window, then the kinetics file sent by another
// program, all while a live reading waits: the reading and the blank are the photometry
// window's, and the file opens once, after them, in a window that starts nothing.
TEST_F(WaitingWorkTarget, ASentFileOpensOnceAfterTheWorkAskedBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    const QString sent = dir.filePath(QStringLiteral("sent-kinetics.tis"));
    ASSERT_TRUE(QFile::copy(kKineticsExample, sent));
    const int records = photometry->GetRecordNo();
    QLocalSocket client;
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        main->commandBars().action(315)->trigger();
        client.connectToServer(linkServerName);
        client.write(sent.toUtf8() + '\n');
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowsOf(QStringLiteral("sent-kinetics.tis")) > 0; }, WaitMs()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));

    EXPECT_EQ(photometry->GetRecordNo(), records + 1);
    const QStringList commands = sim.commands();
    EXPECT_EQ(commands.filter(QStringLiteral("rezero")).size(), 1) << commands.join('|').toStdString();
    EXPECT_EQ(windowsOf(QStringLiteral("sent-kinetics.tis")), 1);
    auto *opened = dynamic_cast<FrmTS *>(main->ActiveForm());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("sent-kinetics.tis"));
    EXPECT_FALSE(opened->TestRunning());
    EXPECT_EQ(opened->RecordNo(), pointsInFile);
    EXPECT_EQ(swlTo340(), 0);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

// A file sent while a modal dialog is shown waits for it (File > Open is out of reach), and
// opens once the dialog has closed, with nothing else going on that could wake it.
TEST_F(WaitingWorkTarget, ASentFileWaitsForAModalDialogThenOpens)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    main->SampleTimerStop();
    const QString sent = dir.filePath(QStringLiteral("sent.tis"));
    ASSERT_TRUE(QFile::copy(kKineticsExample, sent));
    QDialog guide(main.get());
    guide.setModal(true);
    guide.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, WaitMs()));
    QLocalSocket client;
    client.connectToServer(linkServerName);
    client.write(sent.toUtf8() + '\n');
    QByteArray reply;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        reply += client.readAll();
        return reply.endsWith('\n');
    }, WaitMs()));
    EXPECT_EQ(reply, "OK\n");
    EXPECT_EQ(windowsOf(QStringLiteral("sent.tis")), 0);
    guide.accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowsOf(QStringLiteral("sent.tis")) == 1; }, WaitMs()));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

} // namespace
