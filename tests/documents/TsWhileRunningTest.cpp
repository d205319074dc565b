// What else happens while a time-scan test runs: dialogs opened meanwhile, files sent by other
// programs, and Stop Test while a point's reading waits for a slow instrument.
#include "TsWindowFixture.h"
#include "WaitLimits.h"

#include "../datafiles/ByteBuilder.h"
#include "../shell/ModalDriver.h"
#include "documents/common/DataGrid.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"
#include "resources/StringTable.h"
#include "service/FrmBaseLine.h"
#include "service/ServiceDialogs.h"
#include "shell/CommandBars.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>
#include <vector>

namespace halvex {
namespace {

using Answer = CommonDialog::Answer;

class TsWhileRunningTest : public TsWindowFixture {
protected:
    // Connected to a simulator that answers every "ge" 150 ms late, with plan seconds passing
    // in half a second: the waits between points are long enough to act in.
    void slowInstrument()
    {
        tsWaitClock = WaitClock(2);
        connectTo({"--fault", "ge:delay=150"});
        RegisterServiceDialogs(main->windowFactories());
        standAt(546);
        plan(0, 2, 3); // three points, one a plan second
    }
    // A system-baseline file of three points.
    QString baselineFile()
    {
        test::ByteBuilder b;
        b.Header(6).F64(502.0).F64(500.0).F64(46088.0).Le32(3).At(132);
        for (int i = 0; i < 3; ++i)
            b.F64(500.0 + i).Le32(3).Le32(50000);
        const QString path = dir.filePath("system.bsl");
        test::WriteBytes(path, b.Bytes());
        return path;
    }
    QToolButton *toolButton(int command) const
    {
        for (QToolButton *button : main->findChildren<QToolButton *>())
            if (button->defaultAction() == main->commandBars().action(command))
                return button;
        return nullptr;
    }
};

// File > Open of a system baseline between two points: its dialog opens and closes, and the
// live readings stay paused for the rest of the test, so no "ge 10" comes between its readings
// and none finds the port busy.
TEST_F(TsWhileRunningTest, ABaselineDialogOpenedDuringATestLeavesTheLiveReadingsPaused)
{
    slowInstrument();
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No}; // not saved at the end
    dialogs->paths = {baselineFile()};
    bool shown = false;
    bool opened = false;
    EventProbe open([&] {
        if (opened || doc->RecordNo() != 1 || !doc->TestRunning() || main->sciPort().busy())
            return;
        opened = true;
        WhenModal<FrmBaseLine>([&](FrmBaseLine &dialog) {
            shown = true;
            dialog.CloseCmd_Click();
        });
        main->CommandBars_Execute(109);
    });
    runTest(*doc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc->RecordNo(), 3);
    EXPECT_EQ(sim.commands(), QStringList{"sa 5"} + QStringList(3, QStringLiteral("ge 20")));
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(main->sampleTimerActive()); // the test's end restarts them
}

// A dialog the user leaves open during a test, at the instrument's own pace: the points go on
// at their interval underneath it, each due one interval after the one before was due, and each
// keeps the time it was read. An instrument slower than the interval makes the times say so.
TEST_F(TsWhileRunningTest, PointsKeepTheirScheduleAndTrueTimesUnderAnOpenDialog)
{
    tsWaitClock = WaitClock(1);
    connectTo({"--fault", "ge:delay=500"}, test::SimulatorProcess::Pace::Instrument); // a reading takes 0.5 s
    standAt(546);
    plan(0, 4, 3); // five points, 1 s apart
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No, Answer::No};
    int pointsWhileOpen = -1;
    EventProbe open([&] {
        if (pointsWhileOpen >= 0 || doc->RecordNo() != 1)
            return;
        pointsWhileOpen = 0;
        QDialog dialog(doc.get());
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
            if (doc->RecordNo() >= 4)
                dialog.accept();
        });
        look.start(20);
        QTimer::singleShot(60000, &dialog, &QDialog::reject); // a halted test leaves it open this long
        const int before = doc->RecordNo();
        if (dialog.exec() == QDialog::Accepted)
            pointsWhileOpen = doc->RecordNo() - before;
    });
    runTest(*doc);
    EXPECT_GE(pointsWhileOpen, 3);
    ASSERT_EQ(doc->RecordNo(), 5);
    // Times count from when the first point fell due: none is read before its time, and the
    // last comes at its time, not four readings later (6 s) as it would were each point due
    // an interval after the reading before it ended. A busy machine may read it late.
    const std::vector<double> &times = doc->TestTime();
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(times[size_t(i)], double(i)) << i;
        if (i > 0) {
            EXPECT_GT(times[size_t(i)], times[size_t(i - 1)]) << i;
        }
    }
    EXPECT_LT(times[4], 5.5);

    ASSERT_TRUE(sim.setControl({"fault ge:delay=250"}));
    plan(0, 1, 0); // eleven points 0.1 s apart, each read in 0.25 s
    auto slow = makeDocument();
    slow->BlankDone = true;
    runTest(*slow);
    ASSERT_EQ(slow->RecordNo(), 11);
    for (int i = 1; i < 11; ++i)
        EXPECT_GE(slow->TestTime()[size_t(i)] - slow->TestTime()[size_t(i - 1)], 0.24) << i;
}

// The test's own stop question answered No, at the instrument's pace with points 2 s apart:
// held until the point behind it is about a second late, the schedule stays (the next point
// comes at its time); held until it is 3 s late, that point is read at once and the next one an
// interval after it, not back to back. The holds are on the clock the test is timed with.
TEST_F(TsWhileRunningTest, NoBurstOfReadingsAfterTheStopQuestion)
{
    tsWaitClock = WaitClock(1);
    connectTo({}, test::SimulatorProcess::Pace::Instrument);
    standAt(546);
    plan(0, 8, 4); // five points, 2 s apart
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {Answer::No, Answer::No, Answer::No}; // go on, go on, do not save
    const WaitClock &clock = main->waitClock();
    int64_t holdUntilMs = 0;
    dialogs->onQuestion = [&] {
        const int64_t until = std::exchange(holdUntilMs, 0);
        EXPECT_TRUE(WaitFor([&] { return clock.elapsedMs() >= until; }, WaitMs(kLongWaitMs)));
    };
    int asked = 0;
    EventProbe ask([&] {
        const int after = asked == 0 ? 1 : 3; // points read before each question
        if (asked == 2 || !doc->TestRunning() || main->sciPort().busy() || doc->RecordNo() != after)
            return;
        // The 2nd point is due at 2 s, the 4th at 6 s: held until 3 s and 9 s of the test.
        holdUntilMs = doc->TestStartMs() + (asked == 0 ? 3000 : 9000);
        ++asked;
        doc->mmuStopTest();
    });
    runTest(*doc);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(doc->RecordNo(), 5);
    const std::vector<double> &times = doc->TestTime();
    EXPECT_GE(times[1], 2.5); // read about a second late
    EXPECT_LT(times[2], 4.9); // the 3rd at its time 4 s, not an interval after the 2nd (5 s)
    EXPECT_GE(times[3], 9.0); // read 3 s late ...
    EXPECT_GE(times[4] - times[3], 1.99); // ... and the 5th an interval after it
}

// A file sent by another program while the test runs is answered at once and opens between its
// points, as File > Open would, once; the test goes on. A system baseline opens its dialog, a
// time-scan file its window.
TEST_F(TsWhileRunningTest, AFileFromAnotherProgramOpensOnceWhileTheTestGoesOn)
{
    linkServerName = dir.filePath("link");
    slowInstrument();
    plan(0, 60, 3); // a point each half second, for half a minute: it runs long after the files
    auto doc = makeDocument();
    doc->BlankDone = true;
    const QString scan = writeScan("sent.tis", {5000, 5100, 5200});
    dialogs->answers = {Answer::Yes}; // to the stop question, once both files have opened
    const auto scanWindows = [&] {
        int count = 0;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            count += sub->widget()->windowTitle() == QStringLiteral("sent.tis") ? 1 : 0;
        return count;
    };
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    const auto send = [&](const QString &path) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(linkServerName);
        clients.back()->write(path.toUtf8() + '\n');
    };
    int baselineShown = 0;
    int pointsWhenBaselineShown = -1;
    WhenModal<FrmBaseLine>([&](FrmBaseLine &dialog) {
        ++baselineShown;
        pointsWhenBaselineShown = doc->TestRunning() ? doc->RecordNo() : -1;
        dialog.CloseCmd_Click();
    });
    int pointsWhenScanOpened = -1;
    EventProbe act([&] {
        if (!doc->TestRunning())
            return;
        if (clients.empty() && doc->RecordNo() == 1) {
            send(baselineFile());
            send(scan);
        } else if (pointsWhenScanOpened < 0 && scanWindows() > 0) {
            pointsWhenScanOpened = doc->RecordNo();
            doc->mmuStopTest();
        }
    });
    runTest(*doc);
    ASSERT_EQ(clients.size(), 2U);
    for (const auto &client : clients) {
        QByteArray reply;
        EXPECT_TRUE(WaitFor([&] {
            reply += client->readAll();
            return reply.endsWith('\n');
        }));
        EXPECT_EQ(reply, "OK\n");
    }
    EXPECT_EQ(baselineShown, 1);
    EXPECT_GE(pointsWhenBaselineShown, 1); // while the test ran
    EXPECT_GE(pointsWhenScanOpened, 1);
    EXPECT_LT(doc->RecordNo(), 61);
    EXPECT_EQ(main->instrumentState().SysBaselineFileName, QStringLiteral("system.bsl"));
    EXPECT_EQ(scanWindows(), 1);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
}

// Stop Test on the tool bar while the second point's reading waits for an instrument that
// answers 6 s late: the test ends at once with its first point, a click on the greyed Set Blank
// does nothing, then or later, and the late answer never reaches the next command.
TEST_F(TsWhileRunningTest, StopTestIsTakenWhileAReadingWaits)
{
    tsWaitClock = WaitClock(1);
    connectTo();
    standAt(546);
    plan(0, 3, 3); // four points, one a second: a stop that is not taken lets them all come
    main->show();
    auto *doc = new FrmTS(*main);
    main->showDocument(doc);
    doc->BlankDone = true;
    dialogs->answers = {Answer::Yes}; // to the stop question
    QToolButton *stop = toolButton(FrmMain::kStopTestCommand);
    QToolButton *blank = toolButton(315);
    ASSERT_TRUE(stop && blank);
    bool slowed = false;
    QElapsedTimer sinceStop;
    EventProbe act([&] {
        if (!doc->TestRunning())
            return;
        if (!slowed && doc->RecordNo() == 1) {
            slowed = true;
            ASSERT_TRUE(sim.setControl({"fault ge:delay=6000"}));
        } else if (slowed && !sinceStop.isValid() && main->sciPort().exchanging()) {
            EXPECT_FALSE(blank->isEnabled());
            QTest::mouseClick(blank, Qt::LeftButton);
            QTest::mouseClick(stop, Qt::LeftButton);
            sinceStop.start();
        }
    });
    runTest(*doc);
    ASSERT_TRUE(sinceStop.isValid());
    EXPECT_LT(sinceStop.elapsed(), 4000); // a stop not taken would wait for the answer, 6 s after the reading went out
    main->SampleTimerStop();
    EXPECT_FALSE(doc->TestRunning());
    EXPECT_EQ(doc->RecordNo(), 1);
    EXPECT_TRUE(doc->DataModified());
    EXPECT_EQ(shownTexts("question"), QStringList{ResString(1211)});
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(main->ConnectFlag);
    // The stopped reading went out: the simulator logs it once it has taken it in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.commands().size() >= 3; }, WaitMs()));
    EXPECT_EQ(sim.commands(), QStringList{"sa 5"} + QStringList(2, QStringLiteral("ge 20")));

    ASSERT_TRUE(sim.setControl({}));
    QString reply;
    EXPECT_TRUE(main->sciPort().SciTransact(QStringLiteral("getwl"), reply, 10));
    EXPECT_EQ(reply, QStringLiteral("getwl\r\n546.0\r\n>"));
}

// While a test runs, the instrument commands of the main window and of other documents are
// greyed (the test's own Stop Test stays), a command that reaches one anyway says once why it
// does not run, and keys typed while a point's reading waits all arrive, in order. Everything
// is as before once the test has ended.
TEST_F(TsWhileRunningTest, OtherInstrumentCommandsAreGreyedAndTypingArrivesWhileATestRuns)
{
    slowInstrument();
    main->show();
    auto *doc = new FrmTS(*main);
    main->showDocument(doc);
    doc->BlankDone = true;
    dialogs->answers = {Answer::No}; // not saved at the end
    const int held[] = {302, 303, 306, 307, 308, 309, 310, 311, 314, 315, CmdSlitWidth, CmdAutoSampler};
    const auto enabled = [&](int command) { return main->commandBars().action(command)->isEnabled(); };
    QList<bool> before;
    for (const int command : held)
        before << enabled(command);
    QLineEdit box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, WaitMs()));
    box.setFocus();
    const QString typed = QStringLiteral("0123456789abcdefghij");
    int sent = 0; // each while a point's reading waits
    bool looked = false;
    EventProbe act([&] {
        if (!doc->TestRunning())
            return;
        if (!looked && !main->sciPort().busy()) {
            looked = true;
            for (const int command : held)
                EXPECT_FALSE(enabled(command)) << command;
            EXPECT_TRUE(enabled(FrmMain::kStopTestCommand));
            main->CommandBars_Execute(315);
        }
        for (int i = 0; i < 5 && sent < typed.size() && main->sciPort().exchanging(); ++i)
            QTest::keyClick(&box, typed.at(sent++).toLatin1());
    });
    runTest(*doc);
    EXPECT_TRUE(WaitFor([&] { return box.text() == typed; })) << box.text().toStdString();
    EXPECT_EQ(sent, typed.size());
    EXPECT_EQ(doc->RecordNo(), 3);
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
    QList<bool> after;
    for (const int command : held)
        after << enabled(command);
    EXPECT_EQ(after, before);
}

// A double click on a quantitation standard's absorbance while a test runs in another window says
// once why it does not read, and nothing is read then or after the test.
TEST_F(TsWhileRunningTest, AStandardAskedForDuringATestSaysWhyAndIsNotReadLater)
{
    slowInstrument();
    RegisterQuantitation(main->windowFactories());
    main->show();
    auto *standards = new FrmQua(*main);
    main->showDocument(standards);
    standards->QUA_Curve_Item = 1;
    standards->SetupStandardGrid();
    auto *doc = new FrmTS(*main);
    main->showDocument(doc);
    doc->BlankDone = true;
    dialogs->answers = {Answer::No}; // not saved at the end
    bool asked = false;
    EventProbe act([&] {
        if (asked || doc->RecordNo() != 1 || !doc->TestRunning())
            return;
        asked = true;
        Q_EMIT standards->standardGrid().cellDoubleClicked(1, 2);
    });
    runTest(*doc);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(WaitFor([&] { return !main->actionInProgress(); }));
    EXPECT_EQ(doc->RecordNo(), 3);
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
    EXPECT_FALSE(standards->StdAbsMeasured[0]);
    EXPECT_FALSE(sent().contains(QStringLiteral("getsampler")));
}

} // namespace
} // namespace halvex
