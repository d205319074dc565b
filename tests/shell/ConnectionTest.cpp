#include "MainWindowFixture.h"

#include "SimulatorProcess.h"
#include "WaitLimits.h"
#include "instrument/EnergyRing.h"
#include "instrument/InstrumentCommands.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"
#include "documents/common/SamplingPause.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

class Connection : public MainWindowFixture {
protected:
    SimulatorProcess sim;

    void SetUp() override {}
    // A main window whose only port is a simulator started with these options.
    void startWith(const QStringList &options)
    {
        ASSERT_TRUE(sim.start(QStringList{"--no-noise"} + options));
        devices = {sim.devicePath()};
        main = makeMain();
    }
    QString edit(int id) const { return main->commandBars().editBox(id)->text(); }
    // What the simulator received, without what the live readings send ("ge 10", "sa ").
    QStringList sentWithoutLiveReadings() const
    {
        QStringList out;
        for (const QString &command : sim.commands())
            if (command != QLatin1String("ge 10") && !command.startsWith(QLatin1String("sa ")))
                out << command;
        return out;
    }
    QString panel(int n) const { return main->mainStatus()->panelText(n); }
    // The main window's sampling timer: its one repeating timer.
    QTimer *sampleTimer() const
    {
        for (QTimer *t : main->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!t->isSingleShot())
                return t;
        }
        return nullptr;
    }
    QStringList questions() const
    {
        QStringList out;
        for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
            if (s.kind == QLatin1String("question"))
                out << s.text;
        return out;
    }
};

const char kCommunicationError[] = "Communication error.Please check instrument link cable.";
const char kCloseAnyway[] = "The instrument does not answer. Close the program anyway?";

} // namespace

TEST_F(Connection, FullConnectionTranscriptAndState)
{
    startWith({});
    main->CommandBars_Execute(302);
    EXPECT_EQ(sim.commands(),
              QStringList({"check", "connect", "getwl", "getdark", "rezero", "getsampler", "startwl", "endwl"}));
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 546.0);
    EXPECT_GT(main->instrumentState().FrmMainBlank.referenceEnergy, main->instrumentState().FrmMainBlank.darkEnergy);
    EXPECT_EQ(main->instrumentState().FrmMainBlank.darkEnergy, main->instrumentState().DarkEnergyTable[size_t(main->instrumentState().FrmMainBlank.gain)]);
    EXPECT_EQ(edit(701), " 546.0nm");
    EXPECT_EQ(edit(703), " 0.000Abs");
    EXPECT_EQ(edit(705), "100.0%T");
    EXPECT_EQ(panel(1), "connectted.");
    EXPECT_EQ(panel(2), "Sample shelf unknown.");
    EXPECT_TRUE(main->instrumentState().SamplerPresent);
    EXPECT_TRUE(main->sampleTimerActive());
    EXPECT_TRUE(main->isEnabled());

    sim.clearLog();
    main->CommandBars_Execute(302); // connected: nothing
    main->CommandBars_Execute(303);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.commands().contains("quit"); }, 30000));
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_FALSE(main->sampleTimerActive());
    EXPECT_EQ(edit(701), "");
    EXPECT_EQ(panel(1), "No instrument connected.");
    EXPECT_FALSE(sim.commands().contains("connect"));
}

// The application loses the activation and has it back while a connection greys the main
// window (the user looks at another program a moment, or the window system's focus comes late),
// when the greyed document window cannot take it: the one that was active is active again once
// the connection ends, and its commands are offered.
TEST_F(Connection, TheActiveDocumentIsActiveAgainAfterAnActivationLostWhileGreyed)
{
    startWith({"--fault", "connect:delay=300"});
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->showDocument(new RecordingDocument(KindPhotometry, &log));
    QMdiSubWindow *const document = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(document);
    bool greyed = false;
    QTimer::singleShot(50, main.get(), [&] {
        greyed = !main->isEnabled();
        // As the window system reports it (the platform's own events cannot be made here).
        QApplication::setActiveWindow(nullptr);
        QEvent away(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &away);
        QEvent back(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &back);
        QApplication::setActiveWindow(main.get());
    });
    main->mmuOperationConnect();
    ASSERT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(greyed) << "the activation came back only after the connection";
    EXPECT_TRUE(main->isActiveWindow());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), document);
    for (int command : {110, 304}) // Save, Start Test
        EXPECT_TRUE(main->commandBars().action(command)->isEnabled()) << command;
}

// A connection whose dark table or blank was not read (no answer, a wrong echo, no number, a
// level missing, a gain the instrument lacks) says so once and stays, without live readouts and
// without the absorbance and %T of a blank it did not take: the blank of the connection before
// serves no more. Set Blank then works as usual.
TEST_F(Connection, FailuresShowTheirMessages)
{
    const char kPortError[] = "Communication Port Error,please check port setup and link cable.";
    const char kNoConnect[] = "Can't connect to instrument,please check instrument status.";
    const struct {
        const char *fault;
        const char *message;
        bool connected;
        bool darkRead;
    } rows[] = {
        {"check:wrong-echo", kPortError, false, false},
        {"connect:reply=no", kNoConnect, false, false},
        {"getdark:silent", kCommunicationError, true, false},
        {"getdark:wrong-echo", kCommunicationError, true, false},
        {"getdark:garbage", kCommunicationError, true, false},
        {"getdark:short=0", kCommunicationError, true, false},
        {"getdark:short=7", kCommunicationError, true, false},
        {"rezero:wrong-echo", kCommunicationError, true, true},
        {"rezero:garbage", kCommunicationError, true, true},
        {"rezero:reply=30000|99", kCommunicationError, true, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        sim.stop();
        ASSERT_TRUE(sim.setControl({}));
        startWith({});
        main->sciPort().setLongestReplyWaitMs(3000); // the silent instrument's wait
        main->mmuOperationConnect();
        main->ReleaseCommand(); // its blank, at 546 nm, stays behind
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + row.fault}));
        sim.clearLog();
        InstrumentCommands::DarkTable before;
        before.fill(7);
        main->instrumentState().DarkEnergyTable = before;
        QStringList shownAbs;
        QObject::connect(main->commandBars().editBox(703), &QLineEdit::textChanged,
                         [&](const QString &text) { shownAbs << text; });
        main->mmuOperationConnect();
        EXPECT_EQ(dialogs->messages(), QStringList{row.message});
        EXPECT_EQ(main->ConnectFlag, row.connected);
        EXPECT_FALSE(main->sampleTimerActive());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(main->instrumentState().DarkEnergyTable != before, row.darkRead);
        if (!row.connected)
            continue;
        EXPECT_EQ(panel(1), "connectted.");
        EXPECT_EQ(edit(701), " 546.0nm");
        EXPECT_EQ(edit(703), "");
        EXPECT_EQ(edit(705), "");
        EXPECT_EQ(shownAbs, QStringList({" 0.000Abs", ""})); // shown while the blank was under way
        EXPECT_EQ(sim.commands().contains("rezero"), row.darkRead);
        EXPECT_EQ(sim.commands().mid(sim.commands().size() - 3), QStringList({"getsampler", "startwl", "endwl"}));
        EXPECT_FALSE(main->instrumentState().FrmMainBlank.serves(546.0));

        ASSERT_TRUE(sim.setControl({}));
        main->CommandBars_Execute(315);
        EXPECT_EQ(edit(703), " 0.000Abs");
        EXPECT_EQ(edit(705), "100.0%T");
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_EQ(dialogs->messages().size(), 1);
        main->ReleaseCommand();
    }
}

// A connection whose "getwl" fails (a wrong echo, a wavelength outside the instrument's range)
// shows no wavelength, not the last connection's, and takes no blank: the blank asks for the
// wavelength once more, and without it sends no "rezero". It says so once. Set Blank asks for the
// wavelength first and says when it fails; once it answers, the blank serves it. A reconnect
// reads it too.
TEST_F(Connection, AWavelengthNotReadShowsNone)
{
    for (const char *fault : {"getwl:wrong-echo", "getwl:reply=5000"}) {
        SCOPED_TRACE(fault);
        sim.stop();
        ASSERT_TRUE(sim.setControl({}));
        startWith({});
        main->mmuOperationConnect();
        main->SampleTimerStop();
        double moved = 700.0;
        ASSERT_TRUE(main->instrument().CmdSetWL(moved));
        main->ReleaseCommand();
        ASSERT_EQ(main->instrumentState().FrmMainWaveLength, 546.0);

        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        QStringList shown;
        for (int id : {701, 703, 705})
            QObject::connect(main->commandBars().editBox(id), &QLineEdit::textChanged,
                             [&](const QString &text) { shown << text; });
        sim.clearLog();
        main->mmuOperationConnect();
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_TRUE(std::isnan(main->instrumentState().FrmMainWaveLength));
        EXPECT_EQ(sim.commands(), QStringList({"check", "connect", "getwl", "getdark", "getwl", "getsampler",
                                               "startwl", "endwl"}));
        EXPECT_FALSE(main->sampleTimerActive());

        sim.clearLog();
        main->CommandBars_Execute(315); // Set Blank while the wavelength still cannot be read
        EXPECT_EQ(sim.commands(), QStringList{"getwl"});
        EXPECT_EQ(dialogs->messages(), QStringList({kCommunicationError, kCommunicationError}));
        shown.removeAll(QString());
        EXPECT_EQ(shown, QStringList());

        ASSERT_TRUE(sim.setControl({}));
        sim.clearLog();
        main->CommandBars_Execute(315);
        EXPECT_EQ(sentWithoutLiveReadings().mid(0, 3), QStringList({"getwl", "rezero", "ge 30"}));
        EXPECT_EQ(main->instrumentState().FrmMainBlank.waveLength, 700.0);
        EXPECT_EQ(edit(701), " 700.0nm");
        EXPECT_EQ(edit(703), " 0.000Abs");
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_EQ(dialogs->messages().size(), 2);

        main->ReleaseCommand();
        main->mmuOperationConnect();
        EXPECT_EQ(edit(701), " 700.0nm");
        EXPECT_EQ(edit(703), " 0.000Abs");
        EXPECT_EQ(dialogs->messages().size(), 2);
    }
}

// A connection whose "getdark" failed leaves no dark table: the next blank reads it before
// "rezero", so that a sample then reads the absorbance it has (against a table of zeros, 1.5 Abs
// showed as 1.42). A blank whose "getdark" fails too fails: said once, no "rezero" sent. Each
// blank is asked while the live readings run, and the last while one of them is out: it runs once
// that reading is in, and the live readout then shows the sample against it.
TEST_F(Connection, ABlankAfterAConnectionWithoutItsDarkTableReadsItFirst)
{
    startWith({});
    ASSERT_TRUE(sim.setControl({"fault getdark:garbage"}));
    main->mmuOperationConnect();
    ASSERT_TRUE(main->ConnectFlag);
    ASSERT_EQ(dialogs->messages(), QStringList{kCommunicationError});
    QLineEdit *abs = main->commandBars().editBox(703);
    const auto blankShown = [&](const char *what, const std::function<bool()> &shown) {
        EXPECT_TRUE(QTest::qWaitFor(shown, 30000))
            << "the blank did not end with " << what << ": sent " << sim.commands().join('|').toStdString()
            << ", absorbance " << abs->text().toStdString() << ", messages " << dialogs->messages().join('|').toStdString();
    };

    sim.clearLog();
    main->CommandBars_Execute(315);
    blankShown("its failure said", [&] { return dialogs->messages().size() == 2; });
    EXPECT_EQ(sentWithoutLiveReadings(), QStringList{"getdark"});
    EXPECT_EQ(dialogs->messages(), QStringList({kCommunicationError, kCommunicationError}));
    EXPECT_EQ(abs->text(), "");

    ASSERT_TRUE(sim.setControl({}));
    sim.clearLog();
    main->CommandBars_Execute(315);
    blankShown("0.000 Abs shown", [&] { return abs->text() == QLatin1String(" 0.000Abs"); });
    EXPECT_EQ(sentWithoutLiveReadings().mid(0, 3), QStringList({"getdark", "rezero", "ge 30"}));
    const InstrumentState &state = main->instrumentState();
    EXPECT_EQ(state.FrmMainBlank.darkEnergy, 100 + 20 * state.FrmMainBlank.gain); // the simulator's table
    EXPECT_TRUE(main->sampleTimerActive());

    ASSERT_TRUE(sim.setControl({"sample-abs 1.5"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return abs->text() == QLatin1String(" 1.500Abs"); }, 30000))
        << abs->text().toStdString();
    ASSERT_TRUE(sim.setControl({"sample-abs 1.5", "fault ge:delay=300"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->sciPort().exchanging(); }, 30000)) << "no live reading went out";
    sim.clearLog();
    main->CommandBars_Execute(315); // the table read serves every blank after
    blankShown("0.000 Abs shown", [&] { return abs->text() == QLatin1String(" 0.000Abs"); });
    EXPECT_EQ(sentWithoutLiveReadings().mid(0, 2), QStringList({"rezero", "ge 30"}));
    EXPECT_EQ(dialogs->messages().size(), 2);
}

// A range the instrument answers that is none (an end not above its start, an answer that is
// no number) is said once by the connection, which keeps the range it had and takes its blank.
TEST_F(Connection, ARangeThatIsNoneIsSaidAndTheRangeOfBeforeKept)
{
    for (const char *fault : {"endwl:reply=100", "startwl:garbage"}) {
        SCOPED_TRACE(fault);
        sim.stop();
        startWith({"--range", "200:900"});
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        main->mmuOperationConnect();
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_EQ(main->instrumentState().InstrumentMinWL, 190.0);
        EXPECT_EQ(main->instrumentState().InstrumentMaxWL, QString::fromLatin1(fault).startsWith(QLatin1String("endwl")) ? 1100.0 : 900.0);
        EXPECT_EQ(edit(701), " 546.0nm");
        EXPECT_EQ(edit(703), " 0.000Abs");
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

TEST_F(Connection, SamplerAndRangeFromTheInstrument)
{
    startWith({"--no-sampler", "--range", "200:900", "--fault", "startwl:wrong-echo"});
    main->mmuOperationConnect();
    EXPECT_FALSE(main->instrumentState().SamplerPresent);
    EXPECT_EQ(panel(2), "Manually sample shelf.");
    EXPECT_EQ(main->instrumentState().InstrumentMinWL, 190.0);
    EXPECT_EQ(main->instrumentState().InstrumentMaxWL, 900.0);
    EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError}); // the start not read
}

TEST_F(Connection, LiveReadoutsFollowTheSample)
{
    sampleIntervalMs = 5; // the ring of 20 readings refills in a tenth of a second
    startWith({});
    main->mmuOperationConnect();
    ASSERT_TRUE(sim.setControl({"sample-abs 1.0"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit(703) == " 1.000Abs"; }, 15000)) << edit(703).toStdString();
    EXPECT_EQ(edit(705), " 10.0%T");
    EXPECT_TRUE(sim.commands().contains("ge 10"));

    // A blank stops the timer while it talks to the instrument: no reading comes between.
    main->SampleTimerStop(); // no reading is on its way once it returns
    sim.clearLog();
    main->CommandBars_Execute(315);
    EXPECT_EQ(sim.commands(), QStringList({"rezero", "ge 30"}));
    EXPECT_EQ(edit(703), " 0.000Abs");
    EXPECT_TRUE(main->sampleTimerActive());

    // With the Data View bar hidden the timer keeps ticking but sends nothing.
    main->CommandBars_Execute(205);
    sim.clearLog();
    QTimer *timer = sampleTimer();
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, 10000));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(Connection, LampTogglesShowTheLampsNewState)
{
    startWith({});
    main->CommandBars_Execute(306);
    EXPECT_EQ(dialogs->messages(), QStringList{"No instrument connected."});
    main->mmuOperationConnect();
    sim.clearLog();
    main->CommandBars_Execute(306);
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "getwu", "wuoff"}));
    EXPECT_EQ(main->commandBars().iconNumber(306), 318);
    EXPECT_TRUE(main->sampleTimerActive());

    ASSERT_TRUE(sim.setControl({"fault wuon:wrong-echo"}));
    main->CommandBars_Execute(306);
    EXPECT_EQ(main->commandBars().iconNumber(306), 306); // "wuon" failed, but the lamp reports on
    EXPECT_EQ(dialogs->messages(), QStringList({"No instrument connected.", kCommunicationError}));

    ASSERT_TRUE(sim.setControl({"fault getd2:wrong-echo"}));
    dialogs->shown.clear();
    main->CommandBars_Execute(307);
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
    EXPECT_TRUE(main->isEnabled());

    ASSERT_TRUE(sim.setControl({"fault getwl:wrong-echo"}));
    dialogs->shown.clear();
    sim.clearLog();
    main->CommandBars_Execute(307); // a switch that cannot begin says why
    EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
    EXPECT_FALSE(sim.commands().contains("d2off"));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->sampleTimerActive());
}

// A lamp switch that fails (no answer in time, none at all, or a refusal) is said once, and the
// icon shows the state the lamp reports afterwards: a late switch was made all the same, a
// refused one was not.
TEST_F(Connection, ALampSwitchThatFailsIsSaidAndTheIconShowsTheLampsState)
{
    startWith({});
    main->mmuOperationConnect();
    main->sciPort().setLongestReplyWaitMs(3000);
    const struct {
        int command;
        const char *fault;
        int icon;
    } rows[] = {
        {306, "wuoff:silent", 318},    // the lamps start on
        {306, "wuon:delay=4500", 306}, // answered after the wait: the read-back waits for it first
        {307, "d2off:silent", 319},
        {307, "d2on:reply=Invalid Command.", 319}, // refused: the lamp stays off
        {306, "wuoff:reply=Invalid Command.", 306}, // refused: the lamp stays on
    };
    int said = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + row.fault}));
        main->CommandBars_Execute(row.command);
        EXPECT_EQ(main->commandBars().iconNumber(row.command), row.icon);
        EXPECT_EQ(dialogs->messages(), QStringList(++said, kCommunicationError));
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

TEST_F(Connection, ClosingWhileConnectedNeedsTheInstrumentsAnswer)
{
    startWith({});
    main->mmuOperationConnect();
    ASSERT_TRUE(sim.setControl({"fault getwl:wrong-echo"}));
    QCloseEvent refused; // the user keeps the question's default, No
    QCoreApplication::sendEvent(main.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(questions(), QStringList{kCloseAnyway});
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(main->sampleTimerActive());

    ASSERT_TRUE(sim.setControl({}));
    QCloseEvent accepted;
    QCoreApplication::sendEvent(main.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_TRUE(sim.commands().contains("quit"));
}

// File > Exit with an instrument that answers nothing: the user may close anyway, and the
// window then closes without another command to the instrument.
TEST_F(Connection, ExitWithASilentInstrumentClosesWhenTheUserSaysSo)
{
    startWith({});
    main->show();
    main->mmuOperationConnect();
    ASSERT_TRUE(sim.setControl({"fault getwl:silent"}));
    sim.clearLog();
    main->sciPort().setLongestReplyWaitMs(300);
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    main->CommandBars_Execute(117);
    EXPECT_EQ(questions(), QStringList{kCloseAnyway});
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(sim.commands(), QStringList{"getwl"});
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_FALSE(main->sciPort().isOpen());
    EXPECT_FALSE(main->sampleTimerActive());
}

// While an exchange waits for a slow or a silent instrument the event loop goes on (no gap
// between pings over 0.25 s) under the busy pointer, which goes with the exchange.
TEST_F(Connection, WaitingForTheInstrumentKeepsTheWindowRunning)
{
    startWith({});
    main->mmuOperationConnect();
    main->SampleTimerStop();
    main->sciPort().setLongestReplyWaitMs(250);
    for (const char *fault : {"fault ge:delay=150", "fault ge:silent"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sim.setControl({fault}));
        QElapsedTimer sincePing;
        qint64 longest = 0;
        bool busyPointer = false;
        QTimer ping;
        QObject::connect(&ping, &QTimer::timeout, [&] {
            longest = std::max(longest, sincePing.restart());
            const QCursor *cursor = QGuiApplication::overrideCursor();
            busyPointer = busyPointer || (cursor && cursor->shape() == Qt::WaitCursor);
        });
        ping.start(5);
        sincePing.start();
        int32_t count = 10;
        const std::optional<int32_t> energy = main->instrument().ReadEnergy(count);
        longest = std::max(longest, sincePing.elapsed());
        ping.stop();
        EXPECT_LT(longest, 250);
        EXPECT_TRUE(busyPointer);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(energy.has_value(), QByteArray(fault).contains("delay"));
    }
}

// Unplugging the instrument (its end of the line closes) while connected: the port closes, the
// window says so once, and it goes to the state Release leaves, where nothing restarts the
// readings.
TEST_F(Connection, AnInstrumentThatGoesAwayIsReleasedWithOneMessage)
{
    // Found by the live readings, by the port itself while nothing is read (connected without a
    // blank), by a lamp command, by a blank.
    for (int command : {0, -1, 306, 315}) {
        SCOPED_TRACE(command);
        sim.stop();
        startWith(command == -1 ? QStringList{"--fault", "rezero:wrong-echo"} : QStringList{});
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag);
        main->SampleTimerStop();
        if (command == 0)
            main->SampleTimerStart();
        sim.stop();
        if (command > 0)
            main->CommandBars_Execute(command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, 30000));
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_FALSE(main->sciPort().isOpen());
        EXPECT_FALSE(main->sampleTimerActive());
        for (int id : {701, 703, 705})
            EXPECT_EQ(edit(id), "") << id;
        EXPECT_EQ(panel(1), "No instrument connected.");
        EXPECT_EQ(panel(2), "Sample shelf unknown.");

        main->CommandBars_Execute(306); // not connected: its message, and the readings stay off
        EXPECT_EQ(dialogs->messages().size(), 2);
        EXPECT_FALSE(main->sampleTimerActive());
    }
}

// Answers to "ge" that do not hold every reading never reach the readouts; a run of them counts
// as the instrument gone. A silent instrument is found as soon: a live reading waits a second,
// not the fifteen of a measurement's.
TEST_F(Connection, ARunOfFailedLiveReadingsReleasesTheInstrument)
{
    sampleIntervalMs = 5;
    for (const char *fault : {"ge:wrong-echo", "ge:short=7", "ge:garbage", "ge:silent"}) {
        SCOPED_TRACE(fault);
        sim.stop();
        startWith({});
        main->mmuOperationConnect();
        QStringList shown;
        QObject::connect(main->commandBars().editBox(703), &QLineEdit::textChanged,
                         [&](const QString &text) { shown << text; });
        main->SampleTimerStop();
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        sim.clearLog();
        QElapsedTimer clock;
        clock.start();
        main->SampleTimerStart();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, 60000));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(sim.commands(), QStringList(FrmMain::kFailedReadingsForLost, QStringLiteral("ge 10")));
        EXPECT_EQ(shown, QStringList{""}); // only the release empties the box
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_FALSE(main->sciPort().isOpen());
        EXPECT_FALSE(main->sampleTimerActive());
    }
}

// Live readings the instrument refuses (the reading, or the gain it needs) show nothing, say
// nothing and never release it: the instrument answers, it is not gone. Once it takes them
// again, the readouts follow the sample.
TEST_F(Connection, LiveReadingsTheInstrumentRefusesKeepTheConnection)
{
    sampleIntervalMs = 5;
    startWith({});
    main->mmuOperationConnect();
    const struct {
        const char *command;
        const char *absorbance;
    } rows[] = {{"ge", "0.500"}, {"sa", "1.000"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        main->SampleTimerStop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->sciPort().isFree(); }, WaitMs()));
        const QString sample = QStringLiteral("sample-abs ") + row.absorbance;
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault %1:reply=Invalid Command.").arg(row.command), sample}));
        int32_t level = 1;
        (void)main->instrument().CmdSetAmp(level); // the live readings set their blank's gain first
        sim.clearLog();
        main->SampleTimerStart();
        const QString sent = QLatin1String(row.command) + QLatin1Char(' ');
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sim.commands().filter(sent).size() >= 2 * FrmMain::kFailedReadingsForLost; }, WaitMs()));
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_TRUE(main->sciPort().isOpen());
        EXPECT_TRUE(dialogs->messages().isEmpty());
        const QString shown = QLatin1Char(' ') + QLatin1String(row.absorbance) + QStringLiteral("Abs");
        EXPECT_NE(edit(703), shown);

        ASSERT_TRUE(sim.setControl({sample}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit(703) == shown; }, WaitMs())) << edit(703).toStdString();
    }
}

// Each loss says so once, also after a release by late answers whose replies the instrument
// still owes when it is connected again: the first exchange then waits for them, and every later
// loss, of whatever kind, brings its own message.
TEST_F(Connection, EveryLossAfterAReconnectIsSaid)
{
    sampleIntervalMs = 5;
    startWith({});
    const char *late = "ge:delay=1500";
    const char *losses[] = {late, "ge:garbage", late, "ge:silent", late, "ge:wrong-echo", "ge:short=7", late};
    int lost = 0;
    for (const char *fault : losses) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sim.setControl({}));
        main->CommandBars_Execute(302);
        ASSERT_TRUE(main->ConnectFlag);
        ASSERT_TRUE(main->sampleTimerActive());
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, 60000));
        EXPECT_EQ(dialogs->messages(), QStringList(++lost, kCommunicationError));
        EXPECT_EQ(panel(1), "No instrument connected.");
        EXPECT_FALSE(main->sciPort().isOpen());
    }
}

// A connection that fails says why every time, also after a "check" that was never answered
// (whose reply the next search waits for first).
TEST_F(Connection, EveryFailedConnectionIsSaid)
{
    startWith({});
    const char kPortError[] = "Communication Port Error,please check port setup and link cable.";
    const char kNoConnect[] = "Can't connect to instrument,please check instrument status.";
    const struct {
        const char *fault;
        const char *message;
    } rows[] = {
        {"check:silent", kPortError}, {"check:silent", kPortError}, {"connect:reply=no", kNoConnect},
        {"check:wrong-echo", kPortError}, {"connect:silent", kNoConnect}, {"check:garbage", kPortError},
    };
    QStringList said;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + row.fault}));
        main->CommandBars_Execute(302);
        said << row.message;
        EXPECT_EQ(dialogs->messages(), said);
        EXPECT_FALSE(main->ConnectFlag);
        EXPECT_FALSE(main->sciPort().isOpen());
        EXPECT_TRUE(main->isEnabled());
    }
    ASSERT_TRUE(sim.setControl({}));
    main->CommandBars_Execute(302);
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_EQ(dialogs->messages(), said);
}

// A blank whose "rezero" or reference reading fails is said once and keeps the previous blank and
// its readouts.
TEST_F(Connection, AFailedBlankKeepsThePreviousOne)
{
    startWith({});
    main->mmuOperationConnect();
    const QString zeros = QStringList(30, QStringLiteral("0")).join(QLatin1Char('|'));
    const struct {
        QString fault;
        QStringList sent;
    } rows[] = {
        {"rezero:wrong-echo", {"rezero"}},
        {"rezero:reply=30000|abc", {"rezero"}}, // a gain that is no number
        {"rezero:reply=30000|99", {"rezero"}},  // or none of the instrument's eight
        {"ge:wrong-echo", {"rezero", "ge 30"}},
        {"ge:short=29", {"rezero", "ge 30"}},
        {"ge:reply=" + zeros, {"rezero", "ge 30"}},
    };
    const int32_t full = main->instrumentState().FrmMainBlank.referenceEnergy;
    const int32_t base = main->instrumentState().FrmMainBlank.darkEnergy;
    const int32_t amp = main->instrumentState().FrmMainBlank.gain;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault.toStdString());
        main->SampleTimerStop();
        ASSERT_TRUE(sim.setControl({"fault rezero:reply=30000|7", "fault " + row.fault}));
        sim.clearLog();
        dialogs->shown.clear();
        EXPECT_FALSE(main->mmuRezeroEnergy());
        EXPECT_EQ(sim.commands(), row.sent);
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, full);
        EXPECT_EQ(main->instrumentState().FrmMainBlank.darkEnergy, base);
        EXPECT_EQ(main->instrumentState().FrmMainBlank.gain, amp);
        EXPECT_EQ(edit(703), " 0.000Abs");
        EXPECT_EQ(edit(705), "100.0%T");
    }
    ASSERT_TRUE(sim.setControl({}));
    EXPECT_TRUE(main->mmuRezeroEnergy());
}

// Live ticks that come while another transaction waits (a dialog that leaves the readings
// running) read nothing and are no failed readings; while a pause is held none starts them.
TEST_F(Connection, LiveTicksGiveWayToOtherActions)
{
    sampleIntervalMs = 5;
    startWith({});
    main->mmuOperationConnect();
    ASSERT_TRUE(sim.setControl({"fault getwl:delay=600"}));
    sim.clearLog();
    double wavelength = 0;
    EXPECT_TRUE(main->instrument().CmdGetWL(wavelength)); // many ticks fall in its wait
    EXPECT_EQ(sim.commands(), QStringList{"getwl"});
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(main->sciPort().isOpen());

    SamplingPause pause(*main);
    main->SampleTimerStart();
    EXPECT_FALSE(main->sampleTimerActive());
}

TEST_F(Connection, SamplingPausesNestAndRestartOnlyWhileConnected)
{
    startWith({});
    main->mmuOperationConnect();
    {
        SamplingPause outer(*main);
        { SamplingPause inner(*main); }
        EXPECT_FALSE(main->sampleTimerActive());
    }
    EXPECT_TRUE(main->sampleTimerActive());
    {
        SamplingPause pause(*main);
        pause.keepStopped();
    }
    EXPECT_FALSE(main->sampleTimerActive());
    main->ReleaseCommand();
    { SamplingPause pause(*main); }
    EXPECT_FALSE(main->sampleTimerActive());
}

TEST_F(Connection, AutomaticConnectionSkipsAnEarlierManualOne)
{
    autoConnect = true;
    autoConnectDelayMs = 600000; // due at once only after the manual connection
    startWith({});
    main->ConnectCommand();
    sim.clearLog();
    ASSERT_TRUE(main->connectTimerActive());
    for (QTimer *t : main->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        if (t->interval() == autoConnectDelayMs)
            t->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->connectTimerActive(); }, 10000)); // it has fired
    EXPECT_FALSE(sim.commands().contains("connect"));
    EXPECT_TRUE(main->ConnectFlag);
}

TEST_F(MainWindowFixture, ReadoutTextsInBothPrecisions)
{
    main->ConnectFlag = true;
    CommandBars &bars = main->commandBars();
    const auto text = [&](int id) { return bars.editBox(id)->text(); };
    main->ToolsBarWaveLength(999.99);
    EXPECT_EQ(text(701), " 1000.0nm");
    main->ToolsBarWaveLength(1000.0);
    EXPECT_EQ(text(701), "1000.0nm");
    main->ToolsBarAbsData(-0.0005);
    EXPECT_EQ(text(703), " -0.001Abs");
    main->ToolsBarAbsData(-0.00051);
    EXPECT_EQ(text(703), "-0.001Abs");
    main->ToolsBarAbsData(-0.0004);
    EXPECT_EQ(text(703), " 0.000Abs");
    main->ToolsBarTransData(9.95);
    EXPECT_EQ(text(705), "  10.0%T");
    main->ToolsBarTransData(9.951);
    EXPECT_EQ(text(705), " 10.0%T");
    main->ToolsBarTransData(100.0);
    EXPECT_EQ(text(705), "100.0%T");

    main->PreciseValue = 1;
    main->setDisplayFormats(1, "0.000000");
    main->ToolsBarTransData(99.995);
    EXPECT_EQ(text(705), " 100.00%T");
    main->ToolsBarTransData(99.9951);
    EXPECT_EQ(text(705), "100.00%T");
    main->ToolsBarAbsData(0.12345);
    EXPECT_EQ(text(703), " 0.1235Abs");

    main->ConnectFlag = false;
    for (int id : {701, 703, 705}) {
        main->ToolsBarWaveLength(500.0);
        main->ToolsBarAbsData(0.5);
        main->ToolsBarTransData(50.0);
        EXPECT_EQ(text(id), "");
    }
    main->ToolsBarClearAbsData("------");
    EXPECT_EQ(text(703), "------");
}
