#include "ServiceTestFixture.h"
#include "WaitLimits.h"

#include "documents/common/DataGrid.h"
#include "instrument/EnergyRing.h"
#include "service/FrmDarkEnergy.h"
#include "service/FrmResetWaveLength.h"
#include "service/InstrumentActionDialog.h"

#include <QAbstractItemView>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace halvex;

namespace {

// The simulator's dark energies without noise: 100 + 20 × gain.
constexpr int32_t simDark(int gain) { return 100 + 20 * gain; }

const char kCommunicationError[] = "Communication error.Please check instrument link cable.";
const char kResetOk[] = "  Reset wavelength is OK!";

class ResetWaveLength : public ServiceDialogTest {
protected:
    int beeps = 0;
    QString caption() const { return ResString(311); }

    // A reset dialog whose beep is counted, loaded and shown.
    std::unique_ptr<FrmResetWaveLength> openDialog()
    {
        auto dialog = std::make_unique<FrmResetWaveLength>(*main);
        dialog->setBeep([this] { ++beeps; });
        dialog->show();
        dialog->Form_Load();
        return dialog;
    }
};

// The service actions that keep the instrument at work for a while, by the command they send.
struct ServiceAction {
    const char *command;
    void (*run)(DocumentHost &main);
};
const ServiceAction kLongServiceActions[] = {
    {"adjustwl",
     [](DocumentHost &main) {
         FrmResetWaveLength dialog(main);
         dialog.setBeep([] {});
         dialog.CmdStart_Click();
     }},
    {"resetdark",
     [](DocumentHost &main) {
         FrmDarkEnergy dialog(main);
         dialog.CmdTest_Click();
     }},
};

class DarkEnergy : public ServiceDialogTest {
protected:
    QString caption() const { return ResString(1117); }
    static DataGrid *grid(FrmDarkEnergy &dialog) { return child<DataGrid>(dialog, "DarkEnergyGrid"); }
};

} // namespace

TEST_F(ResetWaveLength, FullSequenceRefreshesWavelengthDarkTableAndBlank)
{
    connectTo({"--fault", "adjustwl:delay=200"});
    standAt(500.0);
    main->instrumentState().FrmMainWaveLength = 0.0;
    main->instrumentState().FrmMainBlank = {1, 0, 1};
    main->instrumentState().DarkEnergyTable.fill(0);
    auto dialog = openDialog();
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // While the slow reset is under way the readouts are blanked and nothing can be pressed.
    QStringList duringReset;
    {
        EventProbe probe([&] {
            if (sim.commands().contains(QLatin1String("adjustwl")) && duringReset.isEmpty())
                duringReset << readout(701) << readout(703) << readout(705)
                            << (main->sampleTimerActive() ? "running" : "stopped")
                            << (dialog->isEnabled() ? "enabled" : "greyed");
        });
        dialog->CmdStart_Click();
    }
    EXPECT_EQ(duringReset, QStringList({"------", "------", "------", "stopped", "greyed"}));
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "adjustwl", "getwl", "getdark", "rezero"}));
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 500.0);
    const InstrumentState &state = main->instrumentState();
    for (int gain = 1; gain <= 8; ++gain)
        EXPECT_EQ(state.DarkEnergyTable[size_t(gain)], simDark(gain)) << gain;
    EXPECT_GT(main->instrumentState().FrmMainBlank.referenceEnergy, 1000);
    EXPECT_EQ(main->instrumentState().FrmMainBlank.gain, 5); // the reset's blank comes with its gain
    EXPECT_EQ(main->instrumentState().FrmMainBlank.darkEnergy, simDark(5));
    EXPECT_EQ(readout(701), " 500.0nm");
    EXPECT_EQ(readout(703), " 0.000Abs");
    EXPECT_EQ(readout(705), "100.0%T");
    EXPECT_EQ(messagesTitled(caption()), QStringList{kResetOk});
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main->sampleTimerActive());
}

// The base energy follows the gain that the blank answered.
TEST_F(ResetWaveLength, BlankAnswersSetTheReadouts)
{
    const struct {
        const char *rezero;
        int32_t base; // FrmMainBlank.darkEnergy afterwards
        const char *abs;
        const char *trans;
    } rows[] = {
        {"30000|3", simDark(3), " 0.000Abs", "100.0%T"},
        {"110|1", simDark(1), " 3.000Abs", "  -1.0%T"}, // reference not above the dark energy
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.rezero);
        sim.stop();
        connectTo();
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault rezero:reply=") + row.rezero}));
        main->instrumentState().FrmMainBlank.darkEnergy = 7;
        auto dialog = openDialog();
        dialog->CmdStart_Click();
        EXPECT_EQ(main->instrumentState().FrmMainBlank.darkEnergy, row.base);
        EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, QString(row.rezero).section('|', 0, 0).toInt());
        EXPECT_EQ(readout(703), row.abs);
        EXPECT_EQ(readout(705), row.trans);
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

TEST_F(ResetWaveLength, FailuresKeepTheSamplingStoppedUntilAFreshBlank)
{
    const struct {
        const char *fault; // null: no instrument connected
        QStringList sent;
        QStringList messages;
        int beeps;
        bool open;
        bool timer;
        const char *wavelengthReadout;
    } rows[] = {
        {nullptr, {}, {"No instrument connected.", "No instrument connected."}, 0, true, true, ""},
        {"getwl:wrong-echo", {"getwl"}, {kCommunicationError}, 0, true, true, " 500.0nm"},
        {"adjustwl:wrong-echo", {"getwl", "adjustwl"},
         {"  Reset wavelength error,please check instrument and link status."}, 1, true, false, "------"},
        // a reset the instrument refused was not made: nothing follows it
        {"adjustwl:reply=Invalid Command.", {"getwl", "adjustwl"},
         {"  Reset wavelength error,please check instrument and link status."}, 1, true, false, "------"},
        // A reset without its dark table or blank failed: said once, never as OK, and open again.
        {"getdark:wrong-echo", {"getwl", "adjustwl", "getwl", "getdark"}, {kCommunicationError}, 1, true, false,
         " 500.0nm"},
        {"rezero:wrong-echo", {"getwl", "adjustwl", "getwl", "getdark", "rezero"}, {kCommunicationError}, 1, true,
         false, " 500.0nm"},
        // a gain none of the instrument's levels: no blank, as an answer without a number
        {"rezero:reply=30000|99", {"getwl", "adjustwl", "getwl", "getdark", "rezero"}, {kCommunicationError}, 1,
         true, false, " 500.0nm"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault ? row.fault : "not connected");
        sim.stop();
        if (row.fault) {
            connectTo();
            standAt(500.0);
            ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + row.fault}));
        } else {
            withoutInstrument();
        }
        main->SampleTimerStart(); // as the main window left it
        const int32_t full = main->instrumentState().FrmMainBlank.referenceEnergy;
        beeps = 0;
        auto dialog = openDialog();
        dialog->CmdStart_Click();
        if (row.fault) {
            EXPECT_EQ(sim.commands(), row.sent);
        }
        EXPECT_EQ(messagesTitled(caption()), row.messages);
        EXPECT_EQ(beeps, row.beeps);
        EXPECT_EQ(dialog->isVisible(), row.open);
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(main->sampleTimerActive(), row.timer);
        EXPECT_EQ(readout(701), row.wavelengthReadout);
        EXPECT_EQ(main->instrumentState().FrmMainBlank.referenceEnergy, full);
    }
}

// "adjustwl" succeeds but the wavelength cannot be read back: the reset moved the wavelength
// scale, so the wavelength is not known, and the blank asks for it once more: without it no
// blank is taken ("rezero" is not sent). The failure is said alone, the dialog stays open, the
// readouts keep their hyphens and the live readings stay off.
TEST_F(ResetWaveLength, AWavelengthNotReadBackLeavesNoBlank)
{
    connectTo();
    standAt(500.0);
    auto dialog = openDialog();
    {
        bool faulted = false;
        EventProbe probe([&] {
            if (!faulted && sim.commands().contains("adjustwl"))
                faulted = sim.setControl({"fault getwl:wrong-echo"});
        });
        dialog->CmdStart_Click();
    }
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "adjustwl", "getwl", "getdark", "getwl"}));
    EXPECT_TRUE(std::isnan(main->instrumentState().FrmMainWaveLength));
    EXPECT_FALSE(main->instrumentState().FrmMainBlank.serves(500.0));
    EXPECT_EQ(readout(701), "------");
    EXPECT_EQ(readout(703), "------");
    EXPECT_FALSE(main->sampleTimerActive());
    EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
}

// A reset that failed (its "adjustwl", or its dark table after it) may have moved the wavelength
// scale: the blank of before serves no more. A lamp switch that starts the live readings again
// shows the wavelength and no absorbance, whatever sits in the beam, until a fresh blank.
TEST_F(ResetWaveLength, AFailedResetLeavesNoBlankServingUntilAFreshOne)
{
    for (const char *fault : {"getdark:garbage", "adjustwl:wrong-echo", "adjustwl:reply=Invalid Command."}) {
        SCOPED_TRACE(fault);
        sim.stop();
        connectTo();
        standAt(500.0);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault, "sample-abs 1.5"}));
        auto dialog = openDialog();
        dialog->CmdStart_Click();
        EXPECT_EQ(dialogs->messages().size(), 1);
        EXPECT_FALSE(main->sampleTimerActive());

        ASSERT_TRUE(sim.setControl({"sample-abs 1.5"}));
        main->CommandBars_Execute(306);
        EXPECT_TRUE(main->sampleTimerActive());
        sim.clearLog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim.commands().count("ge 10") >= 2 * EnergyRing::kSlots; }, WaitMs(kLongWaitMs)));
        EXPECT_EQ(readout(701), " 500.0nm");
        EXPECT_EQ(readout(703), "");
        EXPECT_EQ(readout(705), "");

        main->mmuOperationRezero(nullptr);
        EXPECT_EQ(readout(703), " 0.000Abs");
        EXPECT_TRUE(main->instrumentState().FrmMainBlank.serves(500.0));
        EXPECT_EQ(dialogs->messages().size(), 1);
    }
}

// A reset whose dark table or blank then fails (no answer, or one that is no number) says so
// once. The absorbance and %T readouts keep the reset's hyphens, for no reading gave a value,
// and the live readings stay off until a blank brings them back.
TEST_F(ResetWaveLength, AFailedFollowUpIsSaidAndTheReadoutsWaitForABlank)
{
    for (const char *fault : {"getdark:silent", "rezero:silent", "rezero:garbage"}) {
        SCOPED_TRACE(fault);
        sim.stop();
        connectTo({"--fault", "adjustwl:delay=200"});
        standAt(500.0);
        main->sciPort().setLongestReplyWaitMs(1000);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        auto dialog = openDialog();
        dialog->CmdStart_Click();
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(readout(701), " 500.0nm");
        EXPECT_EQ(readout(703), "------");
        EXPECT_EQ(readout(705), "------");
        EXPECT_FALSE(main->sampleTimerActive());
        EXPECT_TRUE(main->ConnectFlag);

        ASSERT_TRUE(sim.setControl({}));
        main->mmuOperationRezero(nullptr);
        EXPECT_EQ(readout(703), " 0.000Abs");
        EXPECT_EQ(readout(705), "100.0%T");
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_EQ(dialogs->messages().size(), 1);
    }
}

// A dark table that was not read (no answer, no number, a level missing) fails the reset alike:
// the error alone, no blank, the table as it was, the dialog open; a retry that reads the table
// says OK and closes.
TEST_F(ResetWaveLength, ADarkTableNotReadFailsTheResetUntilARetryReadsIt)
{
    for (const char *fault : {"getdark:silent", "getdark:garbage", "getdark:short=0", "getdark:short=7"}) {
        SCOPED_TRACE(fault);
        sim.stop();
        connectTo();
        standAt(500.0);
        main->sciPort().setLongestReplyWaitMs(3000); // the silent instrument's wait
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + fault}));
        InstrumentCommands::DarkTable before;
        before.fill(7);
        main->instrumentState().DarkEnergyTable = before;
        beeps = 0;
        auto dialog = openDialog();
        dialog->CmdStart_Click();
        EXPECT_EQ(sim.commands(), QStringList({"getwl", "adjustwl", "getwl", "getdark"}));
        EXPECT_EQ(messagesTitled(caption()), QStringList{kCommunicationError});
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(main->instrumentState().DarkEnergyTable, before);
        EXPECT_FALSE(main->sampleTimerActive());

        ASSERT_TRUE(sim.setControl({}));
        sim.clearLog();
        dialogs->shown.clear();
        dialog->CmdStart_Click();
        EXPECT_EQ(sentWithoutReadings(), QStringList({"getwl", "adjustwl", "getwl", "getdark", "rezero"}));
        EXPECT_EQ(messagesTitled(caption()), QStringList{kResetOk});
        EXPECT_FALSE(dialog->isVisible());
        for (int gain = 1; gain <= 8; ++gain)
            EXPECT_EQ(main->instrumentState().DarkEnergyTable[size_t(gain)], simDark(gain)) << gain;
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

// The instrument lost during a reset or a dark-current test is said once, by its release.
TEST_F(ServiceDialogTest, ALossDuringAResetOrADarkTestIsSaidOnce)
{
    for (const ServiceAction &row : kLongServiceActions) { // the simulator goes away while it works on its command
        SCOPED_TRACE(row.command);
        sim.stop();
        connectTo({"--fault", QStringLiteral("%1:delay=5000").arg(QLatin1String(row.command))});
        {
            bool stopped = false;
            EventProbe probe([&] {
                if (!stopped && sim.commands().contains(QLatin1String(row.command))) {
                    stopped = true;
                    sim.stop();
                }
            });
            row.run(*main);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, WaitMs()));
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
    }
}

// While a reset or a dark-current test works, the main window's instrument commands are grey
// (a click on them would do nothing); the others keep their state, and all come back after.
TEST_F(ServiceDialogTest, InstrumentCommandsAreGreyWhileAResetOrADarkTestWorks)
{
    const int instrumentCommands[] = {302, 303, 306, 307, 308, 309, 310, 311, 314, 315, CmdSlitWidth, CmdAutoSampler};
    for (const ServiceAction &row : kLongServiceActions) { // the simulator takes its time over its command
        SCOPED_TRACE(row.command);
        sim.stop();
        connectTo({"--fault", QStringLiteral("%1:delay=1000").arg(QLatin1String(row.command))});
        const CommandBars &bars = main->commandBars();
        const auto enabled = [&](int command) { return bars.action(command)->isEnabled(); };
        for (int command : instrumentCommands)
            ASSERT_TRUE(enabled(command)) << command;
        QList<int> enabledDuringWork;
        bool probed = false;
        {
            EventProbe probe([&] {
                if (probed || !sim.commands().contains(QLatin1String(row.command)))
                    return;
                probed = true;
                for (int command : instrumentCommands)
                    if (enabled(command))
                        enabledDuringWork << command;
                EXPECT_TRUE(enabled(102)) << "File > New needs no instrument";
            });
            row.run(*main);
        }
        EXPECT_TRUE(probed);
        EXPECT_TRUE(enabledDuringWork.isEmpty()) << enabledDuringWork.size() << " enabled, the first "
                                                 << enabledDuringWork.value(0);
        for (int command : instrumentCommands)
            EXPECT_TRUE(enabled(command)) << command;
    }
}

// The first reading of a reset or a dark test ("getwl", before the action's own command) greys the
// dialog as the action does: a click on Close then meets a greyed button, and the dialog does not
// vanish while the action it started goes on.
TEST_F(ServiceDialogTest, NoClickReachesAResetOrADarkTestDuringItsFirstReading)
{
    const struct {
        const char *command;
        std::function<std::unique_ptr<InstrumentActionDialog>(DocumentHost &)> make;
        std::function<void(InstrumentActionDialog &)> run;
    } rows[] = {
        {"adjustwl",
         [](DocumentHost &main) {
             auto dialog = std::make_unique<FrmResetWaveLength>(main);
             dialog->setBeep([] {});
             return std::unique_ptr<InstrumentActionDialog>(std::move(dialog));
         },
         [](InstrumentActionDialog &dialog) { static_cast<FrmResetWaveLength &>(dialog).CmdStart_Click(); }},
        {"resetdark", [](DocumentHost &main) { return std::make_unique<FrmDarkEnergy>(main); },
         [](InstrumentActionDialog &dialog) { static_cast<FrmDarkEnergy &>(dialog).CmdTest_Click(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        sim.stop();
        connectTo({"--fault", "getwl:delay=1000"});
        const std::unique_ptr<InstrumentActionDialog> dialog = row.make(*main);
        dialog->show();
        auto *close = child<QPushButton>(*dialog, "CmdClose");
        bool probed = false;
        {
            EventProbe probe([&] {
                const QStringList sent = sim.commands();
                if (probed || !sent.contains(QLatin1String("getwl")) || sent.contains(QLatin1String(row.command)))
                    return;
                probed = true;
                EXPECT_FALSE(close->isEnabled());
                QTest::mouseClick(close, Qt::LeftButton);
                EXPECT_TRUE(dialog->isVisible()) << "closed while its action runs";
            });
            row.run(*dialog);
        }
        EXPECT_TRUE(probed);
        EXPECT_TRUE(sim.commands().contains(QLatin1String(row.command)));
        EXPECT_TRUE(close->isEnabled());
    }
}

TEST_F(ResetWaveLength, CancelClosesWithoutAnythingElse)
{
    connectTo();
    auto dialog = openDialog();
    child<QPushButton>(*dialog, "CmdClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(main->sampleTimerActive());
    EXPECT_EQ(beeps, 0);
}

TEST_F(DarkEnergy, GridShowsTheTableWithoutAnInstrument)
{
    withoutInstrument();
    InstrumentState &state = main->instrumentState();
    for (int gain = 0; gain < InstrumentState::kDarkTableSize; ++gain)
        state.DarkEnergyTable[size_t(gain)] = 1000 + gain;
    FrmDarkEnergy dialog(*main);
    dialog.Form_Load();
    EXPECT_EQ(messagesTitled(caption()), QStringList{"No instrument connected."});
    DataGrid &table = *grid(dialog);
    ASSERT_EQ(table.cols(), 3);
    ASSERT_EQ(table.rows(), 9); // the header row and gain levels 1 to 8
    EXPECT_EQ(table.header(0), "No.");
    EXPECT_EQ(table.header(1), "Gain");
    EXPECT_EQ(table.header(2), "Energy");
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(table.text(level, 0), QString::number(level));
        EXPECT_EQ(table.text(level, 1), QString::number(level));
        EXPECT_EQ(table.text(level, 2), QString::number(1000 + level));
        EXPECT_EQ(table.model()->index(level - 1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter);
    }
    EXPECT_EQ(table.columnWidth(0), 60); // 900 twips
    EXPECT_EQ(table.columnWidth(2), 67); // 1000 twips

    dialog.CmdTest_Click();
    EXPECT_EQ(messagesTitled(caption()), QStringList({"No instrument connected.", "No instrument connected."}));
}

// Tab and Shift+Tab leave the grid for the buttons, as in every grid of the program (the arrows
// move among its cells), so that the keyboard reaches Test and Close.
TEST_F(DarkEnergy, TabLeavesTheGridForTheButtons)
{
    withoutInstrument();
    const struct {
        Qt::Key key;
        const char *focus;
    } rows[] = {{Qt::Key_Tab, "CmdTest"}, {Qt::Key_Backtab, "CmdClose"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.focus);
        FrmDarkEnergy dialog(*main);
        dialog.Form_Load();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
        auto *table = child<QAbstractItemView>(dialog, "DarkEnergyGrid");
        table->setFocus();
        QTest::keyClick(dialog.windowHandle(), row.key);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(row.focus));
    }
}

TEST_F(DarkEnergy, TestMeasuresTheDarkEnergiesAnew)
{
    connectTo();
    main->instrumentState().DarkEnergyTable.fill(5);
    FrmDarkEnergy dialog(*main);
    dialog.Form_Load();
    EXPECT_EQ(grid(dialog)->text(1, 2), "5");
    main->SampleTimerStop();
    dialog.CmdTest_Click();
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "resetdark"}));
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(grid(dialog)->text(level, 2), QString::number(simDark(level))) << level;
    EXPECT_EQ(main->instrumentState().DarkEnergyTable[8], simDark(8));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(main->sampleTimerActive());
}

TEST_F(DarkEnergy, FailuresRestartTheSampling)
{
    const struct {
        const char *fault;
        QStringList sent;
        QStringList messages;
    } rows[] = {
        {"resetdark:wrong-echo", {"getwl", "resetdark"}, {"Set Energy( 0%T ) Error."}},
        {"resetdark:short=7", {"getwl", "resetdark"}, {"Set Energy( 0%T ) Error."}}, // 8 levels asked
        {"resetdark:garbage", {"getwl", "resetdark"}, {"Set Energy( 0%T ) Error."}},
        {"resetdark:reply=100|100|100|-1|100|100|100|100", {"getwl", "resetdark"}, {"Set Energy( 0%T ) Error."}},
        {"resetdark:reply=100|100|100|100|100|100|100|65536", {"getwl", "resetdark"}, {"Set Energy( 0%T ) Error."}},
        {"getwl:wrong-echo", {"getwl"}, {kCommunicationError}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        sim.stop();
        connectTo({"--fault", row.fault});
        main->instrumentState().DarkEnergyTable.fill(5);
        FrmDarkEnergy dialog(*main);
        dialog.Form_Load();
        main->SampleTimerStop();
        dialog.CmdTest_Click();
        EXPECT_EQ(sim.commands(), row.sent);
        EXPECT_EQ(messagesTitled(caption()), row.messages);
        EXPECT_EQ(grid(dialog)->text(4, 2), "5");
        EXPECT_EQ(main->instrumentState().DarkEnergyTable[4], 5);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_TRUE(main->sampleTimerActive());
    }
}
