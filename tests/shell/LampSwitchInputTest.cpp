// Clicks given while a lamp switches: the window takes none, and none runs after the switch.
#include "MainWindowFixture.h"

#include "SimulatorProcess.h"
#include "shell/CommandBars.h"
#include "shell/FrmWait.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

using namespace halvex;
using halvex::test::SimulatorProcess;

namespace {

// The Operate toolbar's button of a command.
QWidget *OperateButton(const FrmMain &main, int command)
{
    const CommandBars &bars = main.commandBars();
    return bars.bar(CommandBars::OperateBar)->widgetForAction(bars.action(command));
}

// A click as the window system gives it: to the button's window, which routes it on.
void ClickOn(const QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
}

class LampSwitchInput : public MainWindowFixture {
protected:
    SimulatorProcess sim;

    void SetUp() override {}
};

} // namespace

// Either lamp, switched off by a click on its button (the switch takes 1.5 s): while it switches
// the "Please wait." box stands and the window is grey; a second click on the lamp, a Set Blank
// and a Start given meanwhile are lost. The instrument sees one switch, the document neither a
// blank nor a start, and the icon shows the lamp off.
TEST_F(LampSwitchInput, ClicksDuringALampSwitchAreLostNotRunAfterIt)
{
    const struct {
        int command;
        const char *read;
        const char *off;
        int offIcon;
    } rows[] = {
        {306, "getwu", "wuoff", 318},
        {307, "getd2", "d2off", 319},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.off);
        sim.stop();
        ASSERT_TRUE(sim.start({"--no-noise", "--fault", QStringLiteral("%1:delay=1500").arg(QLatin1String(row.off))}));
        devices = {sim.devicePath()};
        main = makeMain();
        registerKind(KindTimeScan, 105, 105);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag);
        main->CommandBars_Execute(105); // a document that records the Start and the blank it is given
        ASSERT_NE(main->ActiveForm(), nullptr);
        log.clear();
        dialogs->shown.clear();
        sim.clearLog();

        bool clicked = false;
        bool waitBoxShown = false;
        QList<int> takingInput;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (clicked || !sim.commands().contains(QLatin1String(row.off)))
                return;
            clicked = true;
            const FrmWait *wait = main->findChild<FrmWait *>();
            waitBoxShown = wait && wait->isVisible();
            for (int command : {row.command, 315, 304}) {
                QWidget *button = OperateButton(*main, command);
                if (button->isEnabled())
                    takingInput << command;
                ClickOn(button);
            }
        });
        probe.start(10);
        ClickOn(OperateButton(*main, row.command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked && !main->actionInProgress(); }, 20000));
        probe.stop();

        EXPECT_TRUE(waitBoxShown);
        EXPECT_TRUE(takingInput.isEmpty()) << "enabled: " << takingInput.value(0);
        QStringList sent = sim.commands();
        sent.removeAll(QStringLiteral("ge 10"));
        EXPECT_EQ(sent, QStringList({"getwl", row.read, row.off})) << sent.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(main->commandBars().iconNumber(row.command), row.offIcon);
        EXPECT_TRUE(dialogs->shown.isEmpty());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(OperateButton(*main, row.command)->isEnabled());
        EXPECT_TRUE(main->sampleTimerActive());
    }
}
