#include "FailedMoves.h"
#include "WaitLimits.h"
#include "PhotometryFixture.h"

#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"

#include <QTest>
#include <QToolButton>

#include <array>

using namespace halvex;

namespace {

// A photometry document connected to the simulator, its sampler and live readings set up by
// each test; the log and the dialogs start empty before every action.
class PhotometryMeasurement : public PhotometryTest {
protected:
    std::unique_ptr<FrmBasic> doc;

    void SetUp() override {}

    void connectWithSampler(bool sampler, std::array<bool, 8> enabled = {true, false, false, false, false, false, false, false})
    {
        doc.reset();
        connectTo(sampler ? QStringList{} : QStringList{"--no-sampler"});
        InstrumentState &state = main->instrumentState();
        ASSERT_EQ(state.SamplerPresent, sampler);
        for (size_t p = 0; p < enabled.size(); ++p)
            state.SamplerPositionEnabled[p] = enabled[p];
        state.SamplerZeroPosition = 1;
        doc = makeDocument();
    }

    // Stops the live readings and waits for the answer of one under way: what the simulator is
    // told or logs from here on belongs to the next action alone.
    void stopReadings()
    {
        main->SampleTimerStop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->sciPort().isFree(); }, WaitMs()));
    }

    // Runs one action with the live readings stopped before it, so that the log holds only the
    // action's own commands; the readings are running again afterwards.
    QStringList run(void (FrmBasic::*action)())
    {
        stopReadings();
        sim.clearLog();
        dialogs->shown.clear();
        (doc.get()->*action)();
        EXPECT_TRUE(main->sampleTimerActive());
        return sim.commands();
    }

    void blankAt(double wavelength)
    {
        standAt(wavelength);
        (void)run(&FrmBasic::mmuOperationRezero);
        ASSERT_TRUE(doc->BlankDone());
    }

    // A series of two positions on an instrument that fails as `faults` say, until the
    // instrument has been released.
    void failDuringASeries(const QStringList &faults)
    {
        connectWithSampler(true, {false, true, false, false, true, false, false, false});
        blankAt(546.0);
        main->sciPort().setLongestReplyWaitMs(2000); // a silent instrument is found sooner
        stopReadings();
        ASSERT_TRUE(sim.setControl(faults));
        (void)run(&FrmBasic::mmuStartTest);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, WaitMs(kLongWaitMs)));
        EXPECT_EQ(doc->GetRecordNo(), 0);
    }
};

} // namespace

TEST_F(PhotometryMeasurement, BlankMovesSamplerAndWavelengthThenHandsTheEnergiesOver)
{
    connectWithSampler(true);
    standAt(500.0);
    EXPECT_EQ(run(&FrmBasic::mmuOperationRezero), (QStringList{"getwl", "setsampler 1", "swl  546", "rezero", "ge 30"}));
    EXPECT_TRUE(doc->BlankDone());
    EXPECT_GT(doc->DocumentBlank().referenceEnergy, 0);
    EXPECT_EQ(doc->DocumentBlank(), main->instrumentState().FrmMainBlank);
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 546.0);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(doc->GetRecordNo(), 0);
}

TEST_F(PhotometryMeasurement, BlankWithoutSamplerAtTheSameWavelengthSendsNoMove)
{
    connectWithSampler(false);
    standAt(546.0);
    EXPECT_EQ(run(&FrmBasic::mmuOperationRezero), (QStringList{"getwl", "rezero", "ge 30"}));
    EXPECT_TRUE(doc->BlankDone());
}

TEST_F(PhotometryMeasurement, SingleReadingAppendsOneRecordWithTheBlank)
{
    connectWithSampler(false);
    blankAt(546.0);
    const int32_t full = doc->DocumentBlank().referenceEnergy;
    main->instrumentState().FrmMainBlank.referenceEnergy = 1; // the start hands the document's blank back to the main window
    EXPECT_EQ(run(&FrmBasic::mmuStartTest), (QStringList{"getwl", "sa 5", "ge 10"}));
    EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, full);
    ASSERT_EQ(doc->GetRecordNo(), 1);
    const BasFileRecord &r = doc->record(0);
    EXPECT_EQ(r.WaveLength, 546.0);
    EXPECT_EQ(r.ReferenceEnergy, full);
    EXPECT_EQ(r.DarkEnergy, doc->DocumentBlank().darkEnergy);
    EXPECT_EQ(r.Note, "");
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(doc->grid().rows(), 2);
    EXPECT_EQ(doc->grid().text(1, 0), "1");
    EXPECT_EQ(doc->grid().text(1, 4), QString::number(r.SampleEnergy));
    EXPECT_EQ(doc->grid().text(1, 2), "0.000"); // the blank itself in the beam
}

TEST_F(PhotometryMeasurement, SeriesReadsEveryEnabledPositionInOrder)
{
    connectWithSampler(true, {false, true, false, false, true, false, false, false});
    blankAt(546.0);
    EXPECT_EQ(run(&FrmBasic::mmuStartTest), (QStringList{"getwl", "sa 5", "setsampler 2", "ge 10", "setsampler 5", "ge 10"}));
    ASSERT_EQ(doc->GetRecordNo(), 2);
    EXPECT_EQ(doc->record(0).Note, "Sampler Position 2");
    EXPECT_EQ(doc->record(1).Note, "Sampler Position 5");
    EXPECT_EQ(doc->grid().text(2, 5), "Sampler Position 5");
    EXPECT_EQ(doc->grid().text(1, 2), "0.100"); // position k holds 0.1 x (k - 1)
    EXPECT_EQ(doc->grid().text(2, 2), "0.400");
    EXPECT_TRUE(doc->Modified());
}

// A note typed into the empty first row of a document without records, before its first
// reading, is that reading's: it wins over the sampler position's note, which names the
// readings after it.
TEST_F(PhotometryMeasurement, ANoteTypedBeforeTheFirstReadingWinsOverThePositionsNote)
{
    connectWithSampler(true, {true, true, false, false, false, false, false, false});
    blankAt(546.0);
    Q_EMIT doc->grid().cellDoubleClicked(1, 5);
    commitEdit(*doc, QStringLiteral("typed first"));
    (void)run(&FrmBasic::mmuStartTest);
    ASSERT_EQ(doc->GetRecordNo(), 2);
    EXPECT_EQ(doc->record(0).Note, "typed first");
    EXPECT_EQ(doc->grid().text(1, 5), "typed first");
    EXPECT_EQ(doc->record(1).Note, "Sampler Position 2");
    EXPECT_EQ(doc->grid().text(2, 5), "Sampler Position 2");
}

// What a failed or refused start leaves: its message, the commands it sent, the records.
TEST_F(PhotometryMeasurement, FailuresEndTheStartWithTheirMessage)
{
    struct Case {
        const char *what;
        bool sampler;
        std::array<bool, 8> enabled;
        QStringList faults; // control-file fault lines before the start
        QStringList sent;
        QStringList messages;
        int records;
        bool modified;
        double waveLength = 546.0; // the document's and its blank's; the start finds the instrument at 546 nm
    };
    const std::array<bool, 8> two = {false, true, false, false, true, false, false, false};
    const Case cases[] = {
        {"failed sampler move", true, two, {"fault setsampler:wrong-echo"}, {"getwl", "sa 5", "setsampler 2"},
         {"Setup Sampler Error."}, 0, false},
        {"ten zero readings", false, {}, {"fault ge:reply=0|0|0|0|0|0|0|0|0|0"}, {"getwl", "sa 5", "ge 10"},
         {"Communication error.Please check instrument link cable."}, 0, false},
        {"negative energy", false, {}, {"fault ge:reply=-30000|1|1|1|1|1|1|1|1|1"}, {"getwl", "sa 5", "ge 10"},
         {"Communication error.Please check instrument link cable."}, 0, false},
        {"energy beyond full scale", false, {}, {"fault ge:reply=2147483647|1|1|1|1|1|1|1|1|1"}, {"getwl", "sa 5", "ge 10"},
         {"Communication error.Please check instrument link cable."}, 0, false},
        {"no position enabled", true, {}, {}, {"getwl", "sa 5"}, {}, 0, true},
        {"failed wavelength query", false, {}, {"fault getwl:wrong-echo"}, {"getwl"},
         {"Communication error.Please check instrument link cable."}, 0, false},
        {"failed wavelength move", false, {}, {"fault swl:wrong-echo"}, {"getwl", "swl  600", "getwl"},
         {"Communication error.Please check instrument link cable."}, 0, false, 600.0},
        {"failed gain", false, {}, {"fault sa:wrong-echo"}, {"getwl", "sa 5"},
         {"Communication error.Please check instrument link cable."}, 0, false},
        // commands the instrument refused were not carried out
        {"refused wavelength move", false, {}, {"fault swl:reply=Invalid Command."}, {"getwl", "swl  600", "getwl"},
         {"Communication error.Please check instrument link cable."}, 0, false, 600.0},
        {"refused gain", false, {}, {"fault sa:reply=Invalid Command."}, {"getwl", "sa 5"},
         {"Communication error.Please check instrument link cable."}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        connectWithSampler(c.sampler, c.enabled);
        doc->WaveLength = c.waveLength;
        blankAt(c.waveLength);
        standAt(546.0);
        stopReadings();
        ASSERT_TRUE(sim.setControl(c.faults));
        EXPECT_EQ(run(&FrmBasic::mmuStartTest), c.sent);
        EXPECT_EQ(messagesTitled("Photometry 1"), c.messages);
        EXPECT_EQ(doc->GetRecordNo(), c.records);
        EXPECT_EQ(doc->Modified(), c.modified);
        EXPECT_FALSE(doc->Testing());
        ASSERT_TRUE(sim.setControl({}));
        doc.reset();
        sim.stop();
    }
}

// A move that fails while the instrument moves all the same, at the start (the document blanked
// at its wavelength, the instrument moved away since) or at the blank: the wavelength is read
// back, the bars and the shared wavelength show it, and the communication error is said once.
TEST_F(PhotometryMeasurement, AFailedMoveShowsTheWavelengthReadBack)
{
    const struct {
        const char *what;
        void (FrmBasic::*action)();
    } actions[] = {{"start", &FrmBasic::mmuStartTest}, {"blank", &FrmBasic::mmuOperationRezero}};
    connectWithSampler(false);
    for (const auto &action : actions) {
        for (const test::FailedMove &move : test::kFailedMoves) {
            SCOPED_TRACE(std::string(action.what) + " " + move.fault);
            doc->WaveLength = 450.0;
            blankAt(450.0);
            standAt(546.0);
            stopReadings();
            ASSERT_TRUE(sim.setControl({move.fault}));
            main->sciPort().setLongestReplyWaitMs(move.longestWaitMs);
            const QStringList sent = run(action.action);
            main->sciPort().setLongestReplyWaitMs(INT_MAX);
            ASSERT_TRUE(sim.setControl({}));
            EXPECT_EQ(sent, (QStringList{"getwl", "swl  450", "getwl"}));
            EXPECT_EQ(messagesTitled("Photometry 1"), QStringList{"Communication error.Please check instrument link cable."});
            EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 450.0);
            EXPECT_EQ(readout(701), " 450.0nm");
            EXPECT_EQ(main->mainStatus()->panelText(4), "450.0nm");
            EXPECT_EQ(doc->GetRecordNo(), 0);
        }
    }
}

TEST_F(PhotometryMeasurement, StartsRefusedBeforeAnyCommand)
{
    withoutInstrument();
    doc = makeDocument();
    dialogs->shown.clear();
    doc->mmuStartTest();
    doc->mmuOperationRezero();
    EXPECT_EQ(dialogs->messages(), (QStringList{"No instrument connected.", "No instrument connected."}));

    connectWithSampler(false);
    sim.clearLog();
    dialogs->shown.clear();
    doc->mmuStartTest();
    EXPECT_EQ(sim.commands(), QStringList{});
    EXPECT_EQ(dialogs->messages(), QStringList{"Please input blank sample and set 0.000ABS/100%T."});
}

// A failed "rezero" keeps the document unblanked (the main window reports the failure once).
TEST_F(PhotometryMeasurement, FailedRezeroLeavesTheBlankAsItWas)
{
    connectWithSampler(false);
    standAt(546.0);
    stopReadings();
    ASSERT_TRUE(sim.setControl({"fault rezero:wrong-echo"}));
    EXPECT_EQ(run(&FrmBasic::mmuOperationRezero), (QStringList{"getwl", "rezero"}));
    EXPECT_FALSE(doc->BlankDone());
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});

    ASSERT_TRUE(sim.setControl({}));
    blankAt(546.0);
    const Blank before = doc->DocumentBlank();
    stopReadings();
    ASSERT_TRUE(sim.setControl({"sample-abs 1", "fault rezero:wrong-echo"}));
    (void)run(&FrmBasic::mmuOperationRezero);
    EXPECT_EQ(doc->DocumentBlank(), before);
}

// An instrument that goes away during a series: the reading so far stays, and the window
// says so once (the lost-instrument road), not once more for the failed move.
TEST_F(PhotometryMeasurement, InstrumentGoneDuringASeriesGivesOneMessage)
{
    connectWithSampler(true, {false, true, false, false, true, false, false, false});
    blankAt(546.0);
    bool stopped = false;
    EventProbe probe([&] {
        if (!stopped && doc->GetRecordNo() == 1) {
            stopped = true;
            sim.stop();
        }
    });
    main->SampleTimerStop();
    dialogs->shown.clear();
    doc->mmuStartTest();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, WaitMs()));
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
    EXPECT_EQ(doc->GetRecordNo(), 1);
    EXPECT_TRUE(doc->Modified());
}

// An instrument that falls silent during a series, at a reading or at the sampler: the window
// says what failed, and the live readings that then find the instrument gone release it without
// a second message.
TEST_F(PhotometryMeasurement, InstrumentSilentAtAReadingGivesOneMessage)
{
    failDuringASeries({"fault ge:silent"});
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
}

TEST_F(PhotometryMeasurement, InstrumentSilentAtTheSamplerGivesOneMessage)
{
    failDuringASeries({"fault setsampler:silent", "fault ge:silent"});
    EXPECT_EQ(dialogs->messages(), QStringList{"Setup Sampler Error."});
}

// An instrument that goes on answering, but with no reading: the window says its reading
// failed, and the live readings that fail on the same answers release the instrument without a
// second message, whatever the answers were.
TEST_F(PhotometryMeasurement, ReadingsAnsweredWithoutAReadingGiveOneMessage)
{
    for (const char *fault : {"fault ge:garbage", "fault ge:wrong-echo"}) {
        SCOPED_TRACE(fault);
        failDuringASeries({fault});
        EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
        ASSERT_TRUE(sim.setControl({}));
        sim.stop();
    }
}

// While a series runs: a second start, the document's blank and closing are refused, every
// other window's instrument command too, and the series keeps its wavelength. A series that
// fails half-way keeps its first reading and still asks to be saved.
TEST_F(PhotometryMeasurement, RunningSeriesRefusesReentryAndKeepsWhatItRead)
{
    connectWithSampler(true, {false, true, false, false, true, false, false, false});
    blankAt(546.0);
    bool probed = false;
    EventProbe probe([&] {
        if (probed || !sim.commands().contains(QStringLiteral("ge 10")))
            return;
        probed = true;
        EXPECT_TRUE(doc->Testing());
        doc->WaveLength = 600.0;
        main->CommandBars_Execute(304);
        main->CommandBars_Execute(315);
        doc->mmuStartTest();
        doc->mmuOperationRezero();
        EXPECT_FALSE(doc->close());
        ASSERT_TRUE(sim.setControl({"fault setsampler:wrong-echo"}));
    });
    main->showDocument(doc.get()); // the active document of the main window's commands
    const QStringList sent = run(&FrmBasic::mmuStartTest);
    ASSERT_TRUE(probed);
    EXPECT_EQ(sent, (QStringList{"getwl", "sa 5", "setsampler 2", "ge 10", "setsampler 5"}));
    EXPECT_EQ(messagesTitled("Photometry 1"), QStringList{"Setup Sampler Error."});
    ASSERT_EQ(doc->GetRecordNo(), 1);
    EXPECT_EQ(doc->record(0).WaveLength, 546.0);
    EXPECT_TRUE(doc->Modified());
    EXPECT_FALSE(doc->Testing());
    (void)doc.release(); // the workspace owns it now
}

// A sampler move the instrument refuses ends the series as a failed move does: said once, the
// reading taken before it kept, none recorded for the position the sampler never reached, and
// nothing sent after it. The instrument answered: the connection and the live readings go on.
TEST_F(PhotometryMeasurement, ARefusedSamplerMoveEndsTheSeriesAndKeepsWhatItRead)
{
    connectWithSampler(true, {false, true, false, false, true, true, false, false});
    blankAt(546.0);
    stopReadings();
    ASSERT_TRUE(sim.setControl({"fault setsampler 5:reply=Invalid Command."}));
    EXPECT_EQ(run(&FrmBasic::mmuStartTest), (QStringList{"getwl", "sa 5", "setsampler 2", "ge 10", "setsampler 5"}));
    EXPECT_EQ(dialogs->messages(), QStringList{"Setup Sampler Error."});
    ASSERT_EQ(doc->GetRecordNo(), 1);
    EXPECT_EQ(doc->record(0).Note, "Sampler Position 2");
    EXPECT_TRUE(doc->Modified());
    EXPECT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(main->sciPort().isOpen());
}

// Start Test on the tool bar, clicked again while the series waits for the sampler: the button
// is greyed then, and the click never starts a second series, then or after the first.
TEST_F(PhotometryMeasurement, AStartClickedDuringASeriesRunsNoSecondOne)
{
    connectWithSampler(true, {true, true, true, true, false, false, false, false});
    main->show();
    FrmBasic *window = doc.release();
    main->showDocument(window);
    main->SampleTimerStop();
    window->mmuOperationRezero();
    ASSERT_TRUE(window->BlankDone());
    ASSERT_TRUE(sim.setControl({"fault setsampler:delay=300"}));
    sim.clearLog();
    QToolButton *start = nullptr;
    for (QToolButton *button : main->findChildren<QToolButton *>())
        if (button->defaultAction() == main->commandBars().action(304))
            start = button;
    ASSERT_NE(start, nullptr);
    // Through the window, as the window system delivers a click.
    const auto click = [&] { QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, start->mapTo(main.get(), start->rect().center())); };
    bool clickedAgain = false;
    EventProbe again([&] {
        if (clickedAgain || !main->sciPort().exchanging())
            return;
        clickedAgain = true;
        EXPECT_FALSE(start->isEnabled());
        click();
    });
    click();
    EXPECT_TRUE(clickedAgain);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));
    EXPECT_EQ(window->GetRecordNo(), 4);
    EXPECT_EQ(sim.commands().filter(QStringLiteral("setsampler")).size(), 4);
}
