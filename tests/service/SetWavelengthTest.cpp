#include "FailedMoves.h"
#include "WaitLimits.h"
#include "QtMessageCheck.h"
#include "ServiceTestFixture.h"

#include "service/FrmLampSwitch.h"
#include "service/FrmSetupWL.h"
#include "service/ServiceDialogs.h"
#include "shell/MainStatusBar.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace halvex;

namespace {

class SetWavelength : public ServiceDialogTest {
protected:
    QString caption() const { return ResString(1133); }
};

// The set-wavelength and the lamp-switch dialogs: each reads a wavelength at load and sets one
// on OK.
struct WavelengthDialogCase {
    const char *name;
    std::function<std::unique_ptr<WavelengthSetDialog>(DocumentHost &)> make;
    const char *entry; // within the dialog's range
};
const WavelengthDialogCase kWavelengthDialogs[] = {
    {"set wavelength", [](DocumentHost &main) { return std::make_unique<FrmSetupWL>(main); }, "700"},
    {"lamp switch", [](DocumentHost &main) { return std::make_unique<FrmLampSwitch>(main); }, "350"},
};

const char kCommunicationError[] = "Communication error.Please check instrument link cable.";

} // namespace

TEST_F(SetWavelength, LoadReadsTheWavelengthWithSamplingStopped)
{
    connectTo();
    standAt(500.0);
    FrmSetupWL dialog(*main);
    dialog.Form_Load();
    EXPECT_EQ(sim.commands(), QStringList{"getwl"});
    EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), "500.0");
    EXPECT_FALSE(main->sampleTimerActive());
    EXPECT_TRUE(dialog.isEnabled());
}

// A failed first reading is tried again after a pause during which the dialog is disabled.
TEST_F(SetWavelength, LoadRetriesOnceAfterAPause)
{
    connectTo();
    standAt(500.0);
    ASSERT_TRUE(sim.setControl({"fault getwl:wrong-echo"}));
    FrmSetupWL dialog(*main);
    QStringList sentBeforePause;
    {
        GreyingProbe probe(dialog, [&] {
            sentBeforePause = sim.commands();
            EXPECT_TRUE(sim.setControl({}));
        });
        dialog.Form_Load();
    }
    EXPECT_EQ(sentBeforePause, QStringList{"getwl"}); // greyed for the pause after the first reading
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "getwl"}));
    EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), "500.0");
    EXPECT_TRUE(dialog.isEnabled());

    // Both readings failing: an empty box and no message.
    ASSERT_TRUE(sim.setControl({"fault getwl:wrong-echo"}));
    FrmSetupWL second(*main);
    second.Form_Load();
    EXPECT_EQ(child<QLineEdit>(second, "WLText")->text(), "");
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_TRUE(second.isEnabled());
}

TEST_F(SetWavelength, OkChecksTheEntryAsTypedAndMovesToTheRoundedValue)
{
    connectTo();
    const struct {
        const char *entry;
        QStringList sent;
        const char *message; // null: none
        double wavelength;   // FrmMainWaveLength afterwards
        const char *shown;   // the box afterwards
    } rows[] = {
        {"546.14", {"swl  546.1", "getwl"}, nullptr, 546.1, "546.1"},
        {"1100", {"swl  1100", "getwl"}, nullptr, 1100.0, "1100.0"},
        {"190", {"swl  190", "getwl"}, nullptr, 190.0, "190.0"},
        {"1099.96", {"swl  1100", "getwl"}, nullptr, 1100.0, "1100.0"},
        {"1100.04", {"getwl"}, "Wavelength out of range.", 500.0, "500.0"},
        {"189.96", {"getwl"}, "Wavelength out of range.", 500.0, "500.0"},
        {"abc", {}, "Wavelength data error.", 500.0, "abc"},
        {"", {}, "Wavelength data error.", 500.0, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.entry);
        standAt(500.0);
        FrmSetupWL dialog(*main);
        dialog.Form_Load();
        sim.clearLog();
        child<QLineEdit>(dialog, "WLText")->setText(QString::fromUtf8(row.entry));
        dialog.OKCmd_Click();
        EXPECT_EQ(sim.commands(), row.sent);
        EXPECT_EQ(messagesTitled(caption()), row.message ? QStringList{row.message} : QStringList{});
        EXPECT_EQ(main->instrumentState().FrmMainWaveLength, row.wavelength);
        EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), row.shown);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_TRUE(child<QPushButton>(dialog, "OKCmd")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(dialog, "WLText")->isEnabled());
        EXPECT_FALSE(main->sampleTimerActive());
    }
    EXPECT_EQ(readout(701), " 500.0nm");
}

// A move that fails while the instrument moves all the same (its answer has a wrong echo, or
// comes after the command's wait): no message, and the box, the program and the toolbar take
// the wavelength read back; the live readings go on showing it.
TEST_F(SetWavelength, AFailedMoveShowsTheWavelengthReadBack)
{
    connectTo();
    for (const test::FailedMove &move : test::kFailedMoves) {
        SCOPED_TRACE(move.fault);
        standAt(500.0);
        FrmSetupWL dialog(*main);
        dialog.Form_Load();
        ASSERT_TRUE(sim.setControl({move.fault}));
        main->sciPort().setLongestReplyWaitMs(move.longestWaitMs);
        sim.clearLog();
        child<QLineEdit>(dialog, "WLText")->setText("546.14");
        dialog.OKCmd_Click();
        ASSERT_TRUE(sim.setControl({}));
        main->sciPort().setLongestReplyWaitMs(INT_MAX);
        EXPECT_EQ(sim.commands().value(0), "swl  546.1");
        EXPECT_TRUE(dialogs->shown.isEmpty());
        EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), "546.1");
        EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 546.1);
        EXPECT_EQ(readout(701), " 546.1nm");

        dialog.CloseCmd_Click();
        const auto readings = [&] { return sim.commands().count(QStringLiteral("ge 10")); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return readings() >= 7; }, WaitMs()));
        EXPECT_EQ(readout(701), " 546.1nm");
    }
}

// The Zero button takes the main window's blank, which reads the dark table first where the
// connection did not read it.
TEST_F(SetWavelength, ZeroBlanksThroughTheMainWindow)
{
    const struct {
        const char *atConnection; // the simulator's control while the connection runs
        QStringList sent;
    } rows[] = {
        {nullptr, {"rezero", "ge 30"}},
        {"fault getdark:garbage", {"getdark", "rezero", "ge 30"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.atConnection ? row.atConnection : "a whole connection");
        sim.stop();
        ASSERT_TRUE(sim.setControl(row.atConnection ? QStringList{QLatin1String(row.atConnection)} : QStringList{}));
        connectTo();
        ASSERT_TRUE(sim.setControl({}));
        FrmSetupWL dialog(*main);
        dialog.Form_Load();
        main->instrumentState().FrmMainBlank.referenceEnergy = 1;
        sim.clearLog();
        dialogs->shown.clear();
        dialog.ZeroCmd_Click();
        EXPECT_EQ(sim.commands(), row.sent);
        const Blank &blank = main->instrumentState().FrmMainBlank;
        EXPECT_GT(blank.referenceEnergy, blank.darkEnergy);
        EXPECT_EQ(blank.darkEnergy, 100 + 20 * blank.gain); // the simulator's dark table
        EXPECT_EQ(readout(703), " 0.000Abs");
        EXPECT_EQ(dialogs->messages(), QStringList());
        for (const char *name : {"OKCmd", "ZeroCmd", "CloseCmd"})
            EXPECT_TRUE(child<QPushButton>(dialog, name)->isEnabled()) << name;
        EXPECT_FALSE(main->sampleTimerActive());
    }
}

TEST_F(SetWavelength, EveryWayOfClosingRestartsTheSampling)
{
    connectTo();
    {
        FrmSetupWL dialog(*main);
        dialog.show();
        dialog.Form_Load();
        ASSERT_FALSE(main->sampleTimerActive());
        child<QPushButton>(dialog, "CloseCmd")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(main->sampleTimerActive());
    }
    {
        FrmSetupWL dialog(*main);
        dialog.show();
        dialog.Form_Load();
        ASSERT_FALSE(main->sampleTimerActive());
        EXPECT_TRUE(dialog.close()); // the window's close box
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

TEST_F(SetWavelength, CommandOpensTheDialogOnlyWhileConnected)
{
    connectTo();
    standAt(500.0);
    RegisterServiceDialogs(main->windowFactories());
    QString shown;
    const auto box = [](QWidget &w) { return w.findChild<QLineEdit *>("WLText"); };
    WhenModal([&](QWidget &w) { return w.isEnabled() && box(w) && !box(w)->text().isEmpty(); },
              [&](QWidget &w) {
                  shown = w.metaObject()->className() + QStringLiteral(" ") + box(w)->text();
                  QPushButton *close = w.findChild<QPushButton *>("CloseCmd");
                  EXPECT_NE(close, nullptr);
                  if (close)
                      close->click();
                  else
                      w.close();
              });
    main->CommandBars_Execute(309); // given during a live reading, it runs once that has returned
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && !QApplication::activeModalWidget(); }, WaitMs()));
    EXPECT_EQ(shown, "halvex::FrmSetupWL 500.0");
    EXPECT_TRUE(main->sampleTimerActive());

    main->ReleaseCommand();
    sim.clearLog();
    main->CommandBars_Execute(309); // not connected: nothing opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(sim.commands().isEmpty());
}

// Enter presses OK, Esc closes as Cancel, and neither closes the dialog while a move runs.
TEST_F(SetWavelength, KeysAndClosingWhileBusy)
{
    connectTo();
    FrmSetupWL dialog(*main);
    dialog.show();
    dialog.Form_Load();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();

    child<QLineEdit>(dialog, "WLText")->setText("abc");
    QTest::keyClick(child<QLineEdit>(dialog, "WLText"), Qt::Key_Return);
    EXPECT_EQ(messagesTitled(caption()), QStringList{"Wavelength data error."});

    child<QLineEdit>(dialog, "WLText")->setText("600");
    bool closedWhileBusy = true;
    {
        EventProbe probe([&] {
            if (!dialog.isEnabled()) {
                const ExpectQtWarning refused("Keyboard event not accepted"); // the disabled dialog takes no key
                QTest::keyClick(&dialog, Qt::Key_Escape);
                closedWhileBusy = dialog.close() || !dialog.isVisible();
            }
        });
        dialog.OKCmd_Click();
    }
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 600.0);
}

// An answer that holds no wavelength is a failed reading: the box stays empty at load and after
// OK, never showing the value asked for nor a 0 that nobody read, and the failure is said once.
// The instrument moved where no wavelength was read back: the program knows none; a new
// connection that reads none says so and knows none.
TEST_F(SetWavelength, AWavelengthAnswerThatIsNoNumberIsNoWavelength)
{
    connectTo({"--fault", "getwl:garbage", "--fault", "getlampwl:garbage"});
    standAt(500.0);
    for (const WavelengthDialogCase &c : kWavelengthDialogs) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make(*main);
        dialog->Form_Load();
        auto *box = child<QLineEdit>(*dialog, "WLText");
        EXPECT_EQ(box->text(), "");
        box->setText(QLatin1String(c.entry));
        dialogs->shown.clear();
        dialog->OKCmd_Click();
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
    }
    EXPECT_TRUE(std::isnan(main->instrumentState().FrmMainWaveLength));
    main->ReleaseCommand();
    dialogs->shown.clear();
    main->ConnectCommand();
    ASSERT_TRUE(main->ConnectFlag);
    EXPECT_TRUE(std::isnan(main->instrumentState().FrmMainWaveLength));
    EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
}

// A move whose wavelength is read back as one the instrument cannot stand at, or as no number:
// the communication error is said once, and the box, the Data View bar and the status bar show
// no wavelength (neither the one asked for nor the one answered) until one is read.
TEST_F(SetWavelength, AMoveReadBackAsNonsenseLeavesTheWavelengthUnknown)
{
    connectTo();
    FrmSetupWL dialog(*main);
    dialog.Form_Load();
    auto *box = child<QLineEdit>(dialog, "WLText");
    for (const char *answer : {"5000", "nan", "1e308", "189.9", "-1", "abc"}) {
        SCOPED_TRACE(answer);
        standAt(500.0);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault getwl:reply=") + answer}));
        box->setText("600");
        dialog.OKCmd_Click();
        EXPECT_EQ(sim.commands(), QStringList({"swl  600", "getwl", "getwl"}));
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(readout(701), "");
        EXPECT_EQ(main->mainStatus()->panelText(4), "");
        EXPECT_TRUE(std::isnan(main->instrumentState().FrmMainWaveLength));

        ASSERT_TRUE(sim.setControl({}));
        box->setText("600");
        dialog.OKCmd_Click();
        EXPECT_EQ(box->text(), "600.0");
        EXPECT_EQ(readout(701), " 600.0nm");
        EXPECT_EQ(main->mainStatus()->panelText(4), "600.0nm");
        EXPECT_EQ(dialogs->messages().size(), 1);
    }
}

// The instrument lost while it moves: the box keeps the wavelength last read back, not the one
// asked for, and the loss is said once as soon as it is met, while the dialog stays open.
TEST_F(SetWavelength, ALossDuringAMoveIsSaidAtOnceAndTheBoxKeepsTheLastReading)
{
    const struct {
        const char *command; // the simulator goes away while it works on this
        const char *shown;
    } moves[] = {{"swl", "500.0"}, {"setlampwl", "340.0"}};
    for (size_t i = 0; i < std::size(moves); ++i) {
        const WavelengthDialogCase &c = kWavelengthDialogs[i];
        SCOPED_TRACE(c.name);
        sim.stop();
        ASSERT_TRUE(sim.setControl({}));
        connectTo();
        standAt(500.0);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault %1:delay=5000").arg(QLatin1String(moves[i].command))}));
        auto dialog = c.make(*main);
        dialog->show();
        dialog->Form_Load();
        auto *box = child<QLineEdit>(*dialog, "WLText");
        box->setText(QLatin1String(c.entry));
        const QString sent = QLatin1String(moves[i].command) + QLatin1Char(' ');
        {
            bool stopped = false;
            EventProbe probe([&] {
                if (!stopped && !sim.commands().filter(QRegularExpression('^' + sent)).isEmpty()) {
                    stopped = true;
                    sim.stop();
                }
            });
            dialog->OKCmd_Click();
        }
        EXPECT_EQ(box->text(), moves[i].shown);
        EXPECT_TRUE(dialog->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->ConnectFlag; }, WaitMs()));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_EQ(main->mainStatus()->panelText(1), "No instrument connected.");
        EXPECT_EQ(dialogs->messages().size(), 1);

        // OK on the lost instrument sends nothing and says why.
        box->setText(QLatin1String(c.entry));
        dialog->OKCmd_Click();
        EXPECT_EQ(messagesTitled(dialog->windowTitle()), QStringList{"No instrument connected."});
        EXPECT_EQ(box->text(), QLatin1String(c.entry));
        dialog->close();
        EXPECT_EQ(dialogs->messages().size(), 2);
    }
}

// The lamp switch wavelength set while its read-backs go unanswered: the box shows no value,
// never the one typed, and the failure is said once.
TEST_F(SetWavelength, LampSwitchShowsOnlyTheWavelengthReadBack)
{
    connectTo();
    FrmLampSwitch dialog(*main);
    dialog.Form_Load();
    auto *box = child<QLineEdit>(dialog, "WLText");
    ASSERT_EQ(box->text(), "340.0");
    ASSERT_TRUE(sim.setControl({"fault getlampwl:silent"}));
    main->sciPort().setLongestReplyWaitMs(1000);
    sim.clearLog();
    box->setText("345");
    dialog.OKCmd_Click();
    main->sciPort().setLongestReplyWaitMs(INT_MAX);
    EXPECT_EQ(sim.commands(), QStringList({"setlampwl 345.0", "getlampwl", "getlampwl"}));
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(messagesTitled(dialog.windowTitle()), QStringList{kCommunicationError});
    EXPECT_TRUE(dialog.isEnabled());
}
