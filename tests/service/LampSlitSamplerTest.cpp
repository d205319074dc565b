/*
 * Tests the service dialogs against the fixture's simulated instrument `sim`, its log of sent
 * commands, the recorder `dialogs` of shown messages, and the main window `main`. Each test first
 * prepares the main window with connectTo, with or without simulator arguments such as a range or
 * a fault, or with withoutInstrument. It then builds a dialog on that window, calls Form_Load and
 * drives the click handlers directly. The command log is cleared between steps, so only the
 * commands of the step under test are compared. The lamp-switch tests cover the wavelength range
 * and rounding, and the stopping and restarting of sampling; the slit, auto-sampler and
 * sampler-selection tests cover the commands sent, the state stored and the tab order; the last
 * test opens each dialog through its command and closes it from inside its modal loop.
 */
#include "ServiceTestFixture.h"
#include "WaitLimits.h"

#include "service/FrmAutoSampler.h"
#include "service/FrmLampSwitch.h"
#include "service/FrmSelectSampler.h"
#include "service/FrmSlip.h"
#include "service/ServiceDialogs.h"
#include "shell/CommandLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using namespace halvex;

namespace {

// Adds the expected window title, which is also the title that messagesTitled filters this
// dialog's messages by.
class LampSwitch : public ServiceDialogTest {
protected:
    // The menu caption "Lamp Switch Wavelength(&P)" without its mnemonic.
    QString caption() const { return QStringLiteral("Lamp Switch Wavelength"); }
};
// Empty fixtures, so that each dialog's tests are grouped under their own suite name.
class Slip : public ServiceDialogTest {};
class AutoSampler : public ServiceDialogTest {};
class SelectSampler : public ServiceDialogTest {};

// Builds an auto-sampler widget's object name; for example, positionName("Check", 3) gives
// "Check_3_Position".
QString positionName(const char *kind, int n)
{
    return QStringLiteral("%1_%2_Position").arg(QLatin1String(kind)).arg(n);
}

// Returns an empty array when the file can't be opened, so an absent settings file still compares
// equal before and after.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where Tab takes the focus, once round the shown dialog from `first` (which comes first): each
// stop's object name, a group of options named by the box that holds it.
QStringList TabStops(QDialog &dialog, QWidget *first)
{
    // The dialog must be shown and active, because the Tab clicks are sent to its window handle
    // and the focus only moves inside the active window.
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    first->setFocus(Qt::TabFocusReason);
    QStringList stops;
    QWidget *at = first;
    do {
        // Each radio button takes the focus on its own, so naming its parent makes a whole group
        // count as one stop, whichever option is checked.
        stops << (qobject_cast<QRadioButton *>(at) ? at->parentWidget() : at)->objectName();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        at = QApplication::focusWidget();
    } while (at != nullptr && at != first && stops.size() <= 20);
    return stops;
}

} // namespace

// Form_Load sends only the reading command and shows its answer with one decimal, and it leaves
// the sampling timer stopped.
TEST_F(LampSwitch, LoadReadsTheSwitchWavelengthWithSamplingStopped)
{
    connectTo();
    FrmLampSwitch dialog(*main);
    EXPECT_EQ(dialog.windowTitle(), caption());
    dialog.Form_Load();
    EXPECT_EQ(sim.commands(), QStringList{"getlampwl"});
    EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), "340.0");
    EXPECT_FALSE(main->sampleTimerActive());
}

TEST_F(LampSwitch, SetupAcceptsOnly300To400AsTyped)
{
    connectTo();
    // Each row gives the typed entry, the box text while OK's command is being sent, the command
    // log, the message, and the final box text. The entry 350.26 is rounded to 350.3 before it is
    // sent. The entry 299.96 is refused even though it would round to 300.0, so the range is
    // checked on the value as typed. A refused number still re-reads the instrument, while "abc"
    // sends nothing and stays in the box.
    const struct {
        const char *entry;
        const char *atOnce; // the box while the command is sent; null when nothing is sent
        QStringList sent;
        const char *message;
        const char *shown;
    } rows[] = {
        {"350.26", "350.3", {"setlampwl 350.3", "getlampwl"}, nullptr, "350.3"},
        {"300", "300.0", {"setlampwl 300.0", "getlampwl"}, nullptr, "300.0"},
        {"400", "400.0", {"setlampwl 400.0", "getlampwl"}, nullptr, "400.0"},
        {"300.04", "300.0", {"setlampwl 300.0", "getlampwl"}, nullptr, "300.0"},
        {"299.96", nullptr, {"getlampwl"}, "Invalid Wavelength.Wavelength must be between 300nm-400nm. ", "340.0"},
        {"400.04", nullptr, {"getlampwl"}, "Invalid Wavelength.Wavelength must be between 300nm-400nm. ", "340.0"},
        {"abc", nullptr, {}, "Wavelength Error.", "abc"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.entry);
        // Every row starts from an instrument set to 340.0, so the re-read after a refused number
        // shows "340.0".
        double start = 340.0;
        ASSERT_TRUE(main->instrument().CmdSetLampWL(start));
        FrmLampSwitch dialog(*main);
        dialog.Form_Load();
        // Clearing the log and the messages leaves only what OK produces for comparison.
        sim.clearLog();
        dialogs->shown.clear();
        auto *box = child<QLineEdit>(dialog, "WLText");
        box->setText(QString::fromUtf8(row.entry));
        QString whileSending;
        {
            // Records the box text the first time the dialog is found disabled, that is, while
            // OK's command is under way; the inner scope ends the probe before the checks run.
            EventProbe probe([&] {
                if (whileSending.isEmpty() && !dialog.isEnabled())
                    whileSending = box->text();
            });
            dialog.OKCmd_Click();
        }
        // Rows that send nothing never disable the dialog, so whileSending is only compared for
        // the rows that send.
        if (row.atOnce) {
            EXPECT_EQ(whileSending, row.atOnce);
        }
        EXPECT_EQ(sim.commands(), row.sent);
        EXPECT_EQ(messagesTitled(caption()), row.message ? QStringList{row.message} : QStringList{});
        EXPECT_EQ(box->text(), row.shown);
        // The dialog and the box must be enabled again on every path, refusals included.
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_TRUE(box->isEnabled());
    }
}

// With the instrument limited to 200:350, the entry 380 passes the 300–400 check but is sent as
// the instrument's upper limit, 350.0.
TEST_F(LampSwitch, ANarrowInstrumentRangeSendsItsLimit)
{
    connectTo({"--range", "200:350"});
    FrmLampSwitch dialog(*main);
    dialog.Form_Load();
    sim.clearLog();
    child<QLineEdit>(dialog, "WLText")->setText("380");
    dialog.OKCmd_Click();
    EXPECT_EQ(sim.commands(), QStringList({"setlampwl 350.0", "getlampwl"}));
}

// Without an instrument the box shows no value read, never 0.0; OK refuses the entry, left as
// typed, and says why.
TEST_F(LampSwitch, WithoutAnInstrumentTheBoxStaysEmpty)
{
    withoutInstrument();
    FrmLampSwitch dialog(*main);
    dialog.Form_Load();
    auto *box = child<QLineEdit>(dialog, "WLText");
    EXPECT_EQ(box->text(), "");
    box->setText("350");
    dialog.OKCmd_Click();
    EXPECT_EQ(box->text(), "350");
    EXPECT_EQ(messagesTitled(caption()), QStringList{"No instrument connected."});
}

// The dialog is shown first so that its hidden state after closing means something; both ways of
// closing must restart the timer that Form_Load stopped.
TEST_F(LampSwitch, EveryWayOfClosingRestartsTheSampling)
{
    connectTo();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Close button");
        FrmLampSwitch dialog(*main);
        dialog.show();
        dialog.Form_Load();
        ASSERT_FALSE(main->sampleTimerActive());
        if (closeBox)
            EXPECT_TRUE(dialog.close());
        else
            child<QPushButton>(dialog, "CloseCmd")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

// The option names are listed in code order, so option i is sent as "setslip i+1"; for example,
// OptionSlip50nm is sent as 5. sentWithoutReadings leaves out the readings of the running
// sampling.
TEST_F(Slip, EachWidthIsSentAsItsCodeWithTheSamplingRunning)
{
    connectTo();
    const char *options[] = {"OptionSlip05nm", "OptionSlip10nm", "OptionSlip20nm", "OptionSlip40nm", "OptionSlip50nm"};
    for (int code = 1; code <= 5; ++code) {
        SCOPED_TRACE(options[code - 1]);
        FrmSlip dialog(*main);
        dialog.show();
        dialog.Form_Load();
        // Each new dialog starts on OptionSlip05nm, whatever width the previous loop pass set up.
        EXPECT_TRUE(child<QRadioButton>(dialog, "OptionSlip05nm")->isChecked());
        child<QRadioButton>(dialog, options[code - 1])->setChecked(true);
        sim.clearLog();
        dialog.CommandSetup_Click();
        EXPECT_EQ(sentWithoutReadings(), QStringList{QStringLiteral("setslip %1").arg(code)});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialogs->shown.isEmpty());
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

TEST_F(Slip, AFailedSetupShowsItsErrorAndCloses)
{
    // Two simulator faults, and null for no instrument, must all give the same error message and
    // close the dialog; sim.stop lets each pass start from a fresh simulator.
    const char *faults[] = {"setslip:wrong-echo", "setslip:reply=Invalid Command.", nullptr};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault ? fault : "not connected");
        sim.stop();
        if (fault)
            connectTo({"--fault", fault});
        else
            withoutInstrument();
        FrmSlip dialog(*main);
        dialog.show();
        dialog.Form_Load();
        dialog.CommandSetup_Click();
        EXPECT_EQ(messagesTitled(ResString(1800)), QStringList{"Setup Slip Error."});
        EXPECT_FALSE(dialog.isVisible());
    }

    // This runs on the last pass's window, which has no instrument; Close must send nothing and
    // hide the dialog.
    FrmSlip closed(*main);
    closed.show();
    closed.Form_Load();
    sim.clearLog();
    closed.CommandClose_Click();
    EXPECT_TRUE(sentWithoutReadings().isEmpty());
    EXPECT_FALSE(closed.isVisible());
}

// Position n is element n - 1 of the flags; element 8 is never touched.
TEST_F(AutoSampler, PositionsMapToTheFlagsAndOnlySetupStores)
{
    withoutInstrument();
    InstrumentState &state = main->instrumentState();
    // Nine flags, where the ninth is beyond the dialog's eight positions, so only the first eight
    // are expected on the check boxes.
    state.SamplerPositionEnabled = {true, false, true, false, false, false, false, true, true};
    state.SamplerZeroPosition = 3;
    // A snapshot of the settings file, to show later that Setup does not write to it.
    const QByteArray settingsBefore = fileBytes(dir.filePath("config.ini"));
    {
        FrmAutoSampler dialog(*main);
        dialog.Form_Load();
        const bool expected[] = {true, false, true, false, false, false, false, true};
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(child<QCheckBox>(dialog, positionName("Check", n).toLatin1())->isChecked(), expected[n - 1]) << n;
            EXPECT_EQ(child<QRadioButton>(dialog, positionName("Option", n).toLatin1())->isChecked(), n == 3) << n;
        }
        for (int n = 1; n <= 8; ++n)
            child<QCheckBox>(dialog, positionName("Check", n).toLatin1())->setChecked(n == 2);
        child<QRadioButton>(dialog, positionName("Option", 8).toLatin1())->setChecked(true);
        // Close drops the edits made above, which the next two checks confirm.
        dialog.CommandClose_Click();
    }
    EXPECT_EQ(state.SamplerPositionEnabled[0], true); // Close stored nothing
    EXPECT_EQ(state.SamplerZeroPosition, 3);
    {
        FrmAutoSampler dialog(*main);
        dialog.Form_Load();
        for (int n = 1; n <= 8; ++n)
            child<QCheckBox>(dialog, positionName("Check", n).toLatin1())->setChecked(n == 2);
        child<QRadioButton>(dialog, positionName("Option", 8).toLatin1())->setChecked(true);
        dialog.CommandSetup_Click();
    }
    // Setup stored the eight check boxes into elements 0–7 and left element 8 (true) as it was;
    // position 8 became the blank even though its box is unchecked.
    const std::array<bool, 9> stored{false, true, false, false, false, false, false, false, true};
    EXPECT_EQ(state.SamplerPositionEnabled, stored);
    EXPECT_EQ(state.SamplerZeroPosition, 8); // a blank position that is not in use is allowed
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(fileBytes(dir.filePath("config.ini")), settingsBefore); // kept in memory only
}

// The blank position 9 has no option, so none is checked, and a Setup with no choice keeps 9.
TEST_F(AutoSampler, ABlankPositionOutsideTheSamplerStaysUnlessChosen)
{
    withoutInstrument();
    main->instrumentState().SamplerZeroPosition = 9;
    FrmAutoSampler dialog(*main);
    dialog.Form_Load();
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(child<QRadioButton>(dialog, positionName("Option", n).toLatin1())->isChecked()) << n;
    dialog.CommandSetup_Click();
    EXPECT_EQ(main->instrumentState().SamplerZeroPosition, 9);
}

// Tab goes down the positions in use, then to the blank's position (one stop for the group,
// whichever option is chosen, if any), then to the buttons.
TEST_F(AutoSampler, TabFollowsThePositionsInUseThenTheBlanksThenTheButtons)
{
    withoutInstrument();
    // Position 3 checks an option and position 9 checks none; the tab stops must be the same in
    // both cases.
    for (const int zero : {3, 9}) {
        SCOPED_TRACE(zero);
        main->instrumentState().SamplerZeroPosition = zero;
        FrmAutoSampler dialog(*main);
        dialog.Form_Load();
        QStringList expected;
        for (int n = 1; n <= 8; ++n)
            expected << positionName("Check", n);
        expected << "PictureZeroPosition" << "CommandSetup" << "CommandClose";
        EXPECT_EQ(TabStops(dialog, child<QCheckBox>(dialog, "Check_1_Position")), expected);
    }
}

// A reading that fails (a wrong echo, a refusal) is said once and shows no position, with nothing
// to move to, as after a failed move; an answer of 0 (no sampler) shows position 1.
TEST_F(SelectSampler, OpeningShowsTheAnsweredPosition)
{
    // Each row pairs a simulated answer with the expected list index. An answer of 5 gives index
    // 4; answers of 0, 12 and -3 give index 0; a wrong echo or a refusal gives -1.
    const struct {
        const char *fault;
        int index;
    } rows[] = {
        {"getsampler:reply=5", 4},
        {"getsampler:reply=0", 0},
        {"getsampler:wrong-echo", -1},
        {"getsampler:reply=Invalid Command.", -1},
        {"getsampler:reply=12", 0},
        {"getsampler:reply=-3", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        sim.stop();
        connectTo();
        // The fault is set on the newly connected simulator before the dialog is built, so it
        // applies to the dialog's reading.
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault ") + row.fault}));
        dialogs->shown.clear();
        FrmSelectSampler dialog(*main);
        dialog.Form_Load();
        EXPECT_EQ(sentWithoutReadings(), QStringList{"getsampler"}); // a live reading may come first on a slow machine
        EXPECT_EQ(child<QComboBox>(dialog, "ComboSelectSampler")->currentIndex(), row.index);
        // Whether the position is known and whether OK is enabled both follow from a position
        // being shown.
        EXPECT_EQ(dialog.positionKnown(), row.index >= 0);
        EXPECT_EQ(child<QPushButton>(dialog, "CommandOK")->isEnabled(), row.index >= 0);
        EXPECT_EQ(messagesTitled(dialog.windowTitle()),
                  row.index >= 0 ? QStringList{} : QStringList{"Communication error.Please check instrument link cable."});
        EXPECT_TRUE(dialog.isEnabled());
    }
}

TEST_F(SelectSampler, TabGoesFromThePositionToTheButtons)
{
    withoutInstrument();
    FrmSelectSampler dialog(*main);
    auto *positions = child<QComboBox>(dialog, "ComboSelectSampler");
    // An index of -1 would disable OK, which would then not be a tab stop, so a position is chosen
    // first.
    positions->setCurrentIndex(0);
    EXPECT_EQ(TabStops(dialog, positions), QStringList({"ComboSelectSampler", "CommandOK", "CommandCancel"}));
}

TEST_F(SelectSampler, EachConfirmedPositionMovesTheSamplerAndTheDialogStaysOpen)
{
    // The answer 2 makes the opening show index 1. Stopping the timer keeps readings out of the
    // log, so sim.commands can be compared exactly.
    connectTo({"--fault", "getsampler:reply=2"});
    main->SampleTimerStop(); // as the measurement that shows it does
    FrmSelectSampler dialog(*main);
    dialog.show();
    dialog.Form_Load();
    auto *combo = child<QComboBox>(dialog, "ComboSelectSampler");
    EXPECT_EQ(combo->currentText(), "2# Sampler Position");
    sim.clearLog();
    // The index is sent plus one, so index 7 is sent as "setsampler 8".
    combo->setCurrentIndex(7);
    dialog.CommandOK_Click();
    combo->setCurrentIndex(3);
    dialog.CommandOK_Click();
    EXPECT_EQ(sim.commands(), QStringList({"setsampler 8", "setsampler 4"}));
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_TRUE(dialog.isVisible());

    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_TRUE(dialog.positionKnown());

    // A move that fails (the sampler may have moved all the same) is said once, and the list
    // shows no position; nothing can be moved to until one is chosen.
    ASSERT_TRUE(sim.setControl({"fault setsampler:wrong-echo"}));
    combo->setCurrentIndex(5);
    dialog.CommandOK_Click();
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_FALSE(dialog.positionKnown());
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
    auto *move = child<QPushButton>(dialog, "CommandOK");
    EXPECT_FALSE(move->isEnabled());
    // A failed move leaves the sampling stopped.
    EXPECT_FALSE(main->sampleTimerActive());
    // Clearing the faults lets a newly chosen position enable OK again and the move succeed, so
    // the message count stays at one.
    ASSERT_TRUE(sim.setControl({}));
    combo->setCurrentIndex(5);
    EXPECT_TRUE(move->isEnabled());
    dialog.CommandOK_Click();
    EXPECT_TRUE(dialog.positionKnown());
    EXPECT_EQ(dialogs->messages().size(), 1);

    sim.clearLog();
    // Cancel sends nothing and hides the dialog.
    dialog.CommandCancel_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sim.commands().isEmpty());
}

// Each command opens a new dialog of its kind modally; the sampler selection opens the same way.
TEST_F(ServiceDialogTest, CommandsOpenTheirDialogs)
{
    connectTo();
    // The dialog factories must be registered before the commands can build the dialogs.
    RegisterServiceDialogs(main->windowFactories());
    // Each row gives a command number, the class expected to appear modally, and its close button;
    // 0 stands for opening through ShowSelectSampler instead of a command.
    const struct {
        int command;
        const char *className;
        const char *closeButton;
    } rows[] = {
        {309, "halvex::FrmSetupWL", "CloseCmd"},
        {308, "halvex::FrmLampSwitch", "CloseCmd"},
        {310, "halvex::FrmDarkEnergy", "CmdClose"},
        {311, "halvex::FrmResetWaveLength", "CmdClose"},
        {CmdSlitWidth, "halvex::FrmSlip", "CommandClose"},
        {CmdAutoSampler, "halvex::FrmAutoSampler", "CommandClose"},
        {0, "halvex::FrmSelectSampler", "CommandCancel"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.className);
        // A command given while a live reading is under way runs once it has returned.
        bool opened = false;
        // Waits for an enabled, visible modal widget of the row's class and closes it by its
        // button; if the button isn't found, it calls close() so the modal loop still ends.
        WhenModal([&](QWidget &w) { return w.isEnabled() && w.isVisible() && w.inherits(row.className); },
                  [&](QWidget &w) {
                      opened = true;
                      QPushButton *close = w.findChild<QPushButton *>(row.closeButton);
                      EXPECT_NE(close, nullptr) << row.closeButton;
                      if (close)
                          close->click();
                      else
                          w.close();
                  });
        if (row.command != 0)
            main->CommandBars_Execute(row.command);
        else
            (void)ShowSelectSampler(*main);
        // Waits until the handler has run and no modal widget is left, so each dialog's loop has
        // ended before the next row begins.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !QApplication::activeModalWidget(); }, WaitMs()));
    }
}
