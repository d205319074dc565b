// Work asked for while the port is taken runs later for the window it was asked for, whichever
// window is active by then; a file sent by another program meanwhile opens once, after it.
#include "MainWindowFixture.h"

#include "AllWindows.h"
#include "SimulatorProcess.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/time_scan/FrmTS.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

const QString kKineticsExample = QStringLiteral(HALVEX_EXAMPLES_DIR "/nadh-kinetics.tis");
const QString kPhotometryExample = QStringLiteral(HALVEX_EXAMPLES_DIR "/photometry.bas");

class WaitingWorkTarget : public MainWindowFixture {
protected:
    SimulatorProcess sim;

    void SetUp() override {}

    // Tabbed windows connected to the simulator, without a sampler: the example kinetics file,
    // then the example photometry file, blanked and active. Every "ge" is then answered 900 ms
    // late, and the live readings run.
    void openExamplesOnASlowInstrument()
    {
        ASSERT_TRUE(sim.start({"--no-noise"}));
        devices = {sim.devicePath()};
        linkServerName = dir.filePath("link");
        main = makeMain();
        RegisterAllWindows(main->windowFactories());
        if (main->mdiArea()->viewMode() != QMdiArea::TabbedView)
            main->CommandBars_Execute(207);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag);
        main->instrumentState().SamplerPresent = false;
        main->OpenFileByName(kKineticsExample);
        main->OpenFileByName(kPhotometryExample);
        kinetics = windowOf<FrmTS>();
        photometry = windowOf<FrmBasic>();
        ASSERT_TRUE(kinetics && photometry);
        ASSERT_EQ(main->ActiveForm(), photometry.data());
        photometry->mmuOperationRezero();
        ASSERT_TRUE(photometry->BlankDone());
        pointsInFile = kinetics->RecordNo();
        ASSERT_TRUE(sim.setControl({"fault ge:delay=900"}));
        ASSERT_TRUE(main->sampleTimerActive());
        sim.clearLog();
        dialogs->shown.clear();
    }

    template <class Window>
    Window *windowOf() const
    {
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (auto *window = dynamic_cast<Window *>(sub->widget()))
                return window;
        return nullptr;
    }
    int windowsOf(const QString &title) const
    {
        int count = 0;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            count += sub->widget()->windowTitle() == title ? 1 : 0;
        return count;
    }
    // A click on the kinetics window's tab.
    void clickKineticsTab()
    {
        auto *tabs = main->mdiArea()->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == kinetics->windowTitle())
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        ASSERT_EQ(main->ActiveForm(), kinetics.data());
    }
    // Runs `step` once while a live reading waits for its answer (no caller waits in its own
    // loop), then waits until every piece of work asked for has run.
    void whileALiveReadingWaits(const std::function<void()> &step)
    {
        bool taken = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!taken && main->sciPort().exchanging() && !main->sciPort().callerWaits()) {
                taken = true;
                step();
            }
        });
        probe.start(20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return taken && !main->actionInProgress(); }, 60000));
    }
    int swlTo340() const { return int(sim.commands().filter(QStringLiteral("swl 340")).size()); }

    QPointer<FrmTS> kinetics;
    QPointer<FrmBasic> photometry;
    int pointsInFile = 0;
};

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

// The same start, and the photometry window closed before the answer: the start runs nowhere.
TEST_F(WaitingWorkTarget, AStartWhoseWindowClosedMeanwhileRunsNowhere)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        photometry->parentWidget()->close();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return photometry.isNull(); }, 10000));
    EXPECT_FALSE(kinetics->TestRunning());
    EXPECT_EQ(kinetics->RecordNo(), pointsInFile);
    QStringList commands = sim.commands();
    commands.removeAll(QStringLiteral("ge 10"));
    EXPECT_TRUE(commands.isEmpty()) << commands.join('|').toStdString(); // only live readings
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowsOf(QStringLiteral("sent-kinetics.tis")) > 0; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, 30000));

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
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
    QLocalSocket client;
    client.connectToServer(linkServerName);
    client.write(sent.toUtf8() + '\n');
    QByteArray reply;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        reply += client.readAll();
        return reply.endsWith('\n');
    }, 10000));
    EXPECT_EQ(reply, "OK\n");
    EXPECT_EQ(windowsOf(QStringLiteral("sent.tis")), 0);
    guide.accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowsOf(QStringLiteral("sent.tis")) == 1; }, 30000));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

} // namespace
