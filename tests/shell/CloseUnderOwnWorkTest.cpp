// A window is never destroyed while its own work runs: a close asked while that work waits for
// the port, whatever road asked for it, waits in line behind it, and reached inside the message
// box the work then shows, takes effect once the work has ended. Closes and a quit asked
// meanwhile are carried out in the order asked.
#include "WaitingWorkFixture.h"

#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QDialog>

#include <functional>
#include <ostream>

using namespace halvex;

namespace {

// Notes that a close has reached a window, before the window's own filters see it.
class CloseWatch : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || event->type() == QEvent::Close;
        return false;
    }
};

struct Closer {
    const char *name;
    std::function<void(FrmMain &main, QWidget &frame)> ask; // asks for a close of the window's frame
    bool quits;
};

void PrintTo(const Closer &closer, std::ostream *out)
{
    *out << closer.name;
}

class ClosersBehindWork : public WaitingWorkFixture {
protected:
    // Each message box as the standard dialogs show it: a modal dialog whose own loop runs
    // what waits, here until a close has reached a window that `watch` watches.
    void showBoxesModally()
    {
        dialogs->onInformation = [this] {
            boxesWithTheWindow += photometry.isNull() ? 0 : 1;
            QDialog box(main.get());
            box.setModal(true);
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                if (!watch.seen)
                    return;
                poll.stop();
                // Behind the deletion a close under the box would have asked for.
                QMetaObject::invokeMethod(&box, &QDialog::accept, Qt::QueuedConnection);
            });
            poll.start(20);
            box.exec();
            windowOutlivedItsBox = windowOutlivedItsBox && !photometry.isNull();
        };
    }

    CloseWatch watch;
    int boxesWithTheWindow = 0; // boxes shown while the photometry window was open
    bool windowOutlivedItsBox = true;
};

class CloseUnderOwnWork : public ClosersBehindWork, public ::testing::WithParamInterface<Closer> {};

// Start Test on a photometry window without a blank, asked while a live reading waits 900 ms
// for its answer, then a closer: the start runs first and shows its box; a close that waited
// behind it runs inside that box and must wait for the box and the start to end.
TEST_P(CloseUnderOwnWork, TheWindowGoesOnlyOnceItsWorkHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument(false));
    showBoxesModally();
    dialogs->answers = {CommonDialog::Answer::Yes}; // the quit question
    photometry->parentWidget()->installEventFilter(&watch);
    main->installEventFilter(&watch);
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        GetParam().ask(*main, *photometry->parentWidget());
    });
    EXPECT_EQ(boxesWithTheWindow, 1); // the start's "blank first"
    EXPECT_TRUE(windowOutlivedItsBox);
    if (GetParam().quits)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 30000));
    else
        EXPECT_TRUE(QTest::qWaitFor([&] { return photometry.isNull(); }, 30000));
}

// Start Test, File > Close and Quit, all asked while a live reading waits: the start's box
// comes first, then the close, then the quit's question (answered No).
TEST_F(ClosersBehindWork, ACloseThenAQuitAreCarriedOutInTheOrderAsked)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument(false));
    showBoxesModally();
    main->installEventFilter(&watch); // the box stays until the quit has reached the main window
    bool documentOpenAtQuitQuestion = true;
    dialogs->onQuestion = [&] { documentOpenAtQuitQuestion = windowOf<FrmBasic>() != nullptr; };
    whileALiveReadingWaits([&] {
        main->commandBars().action(304)->trigger();
        main->commandBars().action(FrmMain::kCloseCommand)->trigger();
        main->commandBars().action(117)->trigger();
    });
    EXPECT_EQ(boxesWithTheWindow, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return photometry.isNull(); }, 30000));
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown.at(1).text, ResString(1103));
    EXPECT_FALSE(documentOpenAtQuitQuestion);
    EXPECT_TRUE(main->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Closers, CloseUnderOwnWork,
    ::testing::Values(
        Closer{"FileClose", [](FrmMain &main, QWidget &) { main.commandBars().action(113)->trigger(); }, false},
        Closer{"CloseAll", [](FrmMain &main, QWidget &) { main.commandBars().action(114)->trigger(); }, false},
        Closer{"CloseButton", [](FrmMain &, QWidget &frame) { frame.close(); }, false},
        Closer{"Quit", [](FrmMain &main, QWidget &) { main.commandBars().action(117)->trigger(); }, true}),
    [](const ::testing::TestParamInfo<Closer> &info) { return std::string(info.param.name); });

} // namespace
