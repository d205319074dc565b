// A command asked again for the same window while it waits for the port is refused at once and
// carried out once.
#include "WaitingWorkFixture.h"

#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QToolBar>

using namespace halvex;

namespace {

using RequestAskedTwice = WaitingWorkFixture;

constexpr int kStartTest = 304;
constexpr int kSetBlank = 315;

// A double-click as the window system gives it: to the main window, on the command's button of
// the Operate bar.
void doubleClickOperateButton(QWidget &main, const CommandBars &bars, int command)
{
    const QWidget *button = bars.bar(CommandBars::OperateBar)->widgetForAction(bars.action(command));
    QTest::mouseDClick(main.windowHandle(), Qt::LeftButton, {}, button->mapTo(&main, button->rect().center()));
}

// A double-click on Start Test, and on Set Blank, of the blanked photometry window while a live
// reading waits for its late answer: each is carried out once, and the second click says at once
// that an action runs.
TEST_F(RequestAskedTwice, ADoubleClickOnAToolButtonIsCarriedOutOnce)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    const QString running = ResString(3401);
    for (const int command : {kStartTest, kSetBlank}) {
        SCOPED_TRACE(command);
        const int records = photometry->GetRecordNo();
        sim.clearLog();
        dialogs->shown.clear();
        qsizetype saidAtOnce = -1;
        whileALiveReadingWaits([&] {
            doubleClickOperateButton(*main, main->commandBars(), command);
            saidAtOnce = dialogs->messages().count(running);
        });
        EXPECT_EQ(saidAtOnce, 1);
        EXPECT_EQ(dialogs->messages(), QStringList{running});
        const QStringList commands = sim.commands();
        EXPECT_EQ(photometry->GetRecordNo(), records + (command == kStartTest ? 1 : 0));
        EXPECT_EQ(commands.filter(QStringLiteral("rezero")).size(), command == kSetBlank ? 1 : 0)
            << commands.join('|').toStdString();
    }
}

} // namespace
