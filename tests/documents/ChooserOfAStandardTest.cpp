// The sampler chooser that a quantitation standard's reading shows, reached as the user reaches
// it: a double click on the standard's absorbance in a quantitation window of the main window,
// the chooser's buttons clicked with the mouse.
#include "QuaTestFixture.h"

#include "service/FrmSelectSampler.h"
#include "service/ServiceDialogs.h"
#include "shell/CommandBars.h"

#include <QComboBox>
#include <QMdiArea>
#include <QTest>

using namespace halvex;

namespace {

class ChooserOfAStandard : public QuaTest {
protected:
    FrmQua *window = nullptr;

    // A one-wavelength method of two standards at 546 nm in the main window's workspace, blanked with
    // the sampler at position 1 (nothing in the beam); the live readings run.
    void blankedStandards()
    {
        connectTo();
        RegisterQuantitation(main->windowFactories());
        RegisterServiceDialogs(main->windowFactories());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        window = new FrmQua(*main);
        main->showDocument(window);
        window->QUA_WaveLength_No = 1;
        window->QUA_Curve_Item = 1;
        window->QUA_WavelengthPara1 = 1;
        window->QUA_SampleNO = window->StdCount = 2; // the second standard unread: no curve yet
        window->SetupStandardGrid();
        main->CommandBars_Execute(315); // Set Blank
        ASSERT_TRUE(WaitFor([&] { return window->blankServesMethod() && main->sampleTimerActive(); }));
        sim.clearLog();
        dialogs->shown.clear();
    }

    void doubleClickStandard(int row, int col)
    {
        DataGrid &grid = window->standardGrid();
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, col));
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, grid.viewport()->mapTo(main.get(), cell.center()));
    }

    static void clickOn(QWidget &dialog, const char *button)
    {
        QWidget *b = child<QPushButton>(dialog, button);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, b->mapTo(&dialog, b->rect().center()));
    }

    static bool WaitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }
};

// Position 4 (0.300 in the beam) chosen and moved to with the chooser's button: the sampler moves
// at once, the chooser stays open showing 4#, and Close reads the standard there. The same with
// every reply 300 ms late, the live readings running.
TEST_F(ChooserOfAStandard, ItsButtonMovesTheSamplerAtOnceAndTheStandardIsReadWhereItStopped)
{
    blankedStandards();
    for (const char *slow : {"", "fault *:delay=300"}) {
        SCOPED_TRACE(slow);
        if (*slow)
            ASSERT_TRUE(sim.setControl({slow}));
        sim.clearLog();
        QString shownAfterTheMove;
        QStringList sentBeforeClose;
        WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
                  [&](QWidget &w) {
                      child<QComboBox>(w, "ComboSelectSampler")->setCurrentIndex(3);
                      clickOn(w, "CommandOK");
                      EXPECT_TRUE(WaitFor([&] { return sim.commands().contains("setsampler 4") && w.isEnabled(); }));
                      shownAfterTheMove = child<QComboBox>(w, "ComboSelectSampler")->currentText();
                      sentBeforeClose = sim.commands();
                      clickOn(w, "CommandCancel");
                  });
        doubleClickStandard(1, 2);
        ASSERT_TRUE(WaitFor([&] { return window->StdAbsMeasured[0] && !main->actionInProgress(); }));
        EXPECT_EQ(shownAfterTheMove, ResString(1904));
        const QStringList sent = sim.commands();
        const qsizetype probe = sent.indexOf("getsampler") - 1;
        ASSERT_GE(probe, 0);
        EXPECT_EQ(sent.mid(probe, 4), QStringList({"getwl", "getsampler", "setsampler 4", "swl  546"}));
        EXPECT_TRUE(sent.value(probe + 4).startsWith("sa ")) << sent.join('|').toStdString();
        EXPECT_EQ(sent.value(probe + 5), "ge 10");
        EXPECT_TRUE(sentBeforeClose.endsWith("setsampler 4")) << sentBeforeClose.join('|').toStdString();
        EXPECT_NEAR(window->StdAbs[0][0], 0.3, 0.002);
        EXPECT_EQ(window->standardGrid().text(1, 2), "0.300");
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
        window->StdAbsMeasured[0] = false;
    }
}

} // namespace
