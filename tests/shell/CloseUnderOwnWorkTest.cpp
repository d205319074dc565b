// A window is never destroyed while its own work runs: a close asked while that work waits for
// the port, whatever road asked for it, waits in line behind it, and reached inside the message
// box the work then shows, takes effect once the work has ended. Closes and a quit asked
// meanwhile are carried out in the order asked, and a quit agreed to ends the program with what
// waited behind it.
#include "WaitingWorkFixture.h"

#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QDialog>
#include <QLocalSocket>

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

    // Runs `step` once while the photometry window's blank waits for the instrument in its own
    // loop; the blank is asked for with Set Blank and takes `rezeroMs` (at least).
    void duringABlank(int rezeroMs, const std::function<void()> &step)
    {
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault rezero:delay=%1").arg(rezeroMs)}));
        bool taken = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!taken && photometry && photometry->isBusy() && main->sciPort().callerWaits()) {
                taken = true;
                step();
            }
        });
        probe.start(20);
        main->commandBars().action(315)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return taken; }, 30000));
    }

    CloseWatch watch;
    int boxesWithTheWindow = 0; // boxes shown while the photometry window was open
    bool windowOutlivedItsBox = true;
};

// Runs the event loop until the events posted so far at any priority have been handled, and the
// events those post in turn, a few rounds deep.
void HandlePostedEvents()
{
    class Marker : public QObject {
    public:
        bool reached = false;

    protected:
        void customEvent(QEvent *) override { reached = true; }
    };
    for (int round = 0; round < 3; ++round) {
        Marker marker;
        QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority);
        ASSERT_TRUE(QTest::qWaitFor([&] { return marker.reached; }, 10000));
    }
}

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

// During the photometry window's blank (it has unsaved rows): its close button, a click on the
// kinetics tab and the kinetics window's close button. Once the blank has ended the closes are
// carried out in the order asked: the photometry window's save question (No) comes while the
// kinetics window is still open, and then both windows go.
TEST_F(ClosersBehindWork, ClosesAskedDuringABlankAreCarriedOutInTheOrderAsked)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    photometry->mmuStartTest(); // a row not saved
    ASSERT_TRUE(photometry->Modified());
    dialogs->shown.clear();
    dialogs->answers = {CommonDialog::Answer::No};
    bool kineticsOpenAtTheQuestion = false;
    dialogs->onQuestion = [&] { kineticsOpenAtTheQuestion = !kinetics.isNull(); };
    ASSERT_NO_FATAL_FAILURE(duringABlank(1500, [&] {
        photometry->parentWidget()->close();
        clickKineticsTab();
        kinetics->parentWidget()->close();
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return photometry.isNull() && kinetics.isNull(); }, 30000));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).text, ResString(1210));
    EXPECT_TRUE(kineticsOpenAtTheQuestion);
}

// The program's end asked during the photometry window's blank, then that window's close button
// (it has unsaved rows), then a damaged file sent by another program. Once the blank has ended
// the quit asks its questions; agreed to (Yes, and No to saving the rows), it releases the
// instrument and ends the program. What waited behind it is dropped with it: the window's close
// asks nothing more, the file is never opened, and no window comes back.
TEST_F(ClosersBehindWork, AQuitAgreedToEndsTheProgramWithWhatWaitedBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    photometry->mmuStartTest(); // a row not saved
    const QString damaged = dir.filePath(QStringLiteral("damaged.bas"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200, 'x'));
    file.close();
    dialogs->shown.clear();
    // Yes to the quit, No to saving (never a save over the example file, whatever the order).
    dialogs->onQuestion = [&] {
        const bool quit = dialogs->shown.last().text == ResString(1103);
        dialogs->answers = {quit ? CommonDialog::Answer::Yes : CommonDialog::Answer::No};
    };
    QLocalSocket client;
    QByteArray reply;
    ASSERT_NO_FATAL_FAILURE(duringABlank(1500, [&] {
        main->commandBars().action(117)->trigger();
        photometry->parentWidget()->close();
        client.connectToServer(linkServerName);
        client.write(damaged.toUtf8() + '\n');
        // Taken, and held while the blank still waits.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            reply += client.readAll();
            return reply.endsWith('\n');
        }, 10000));
    }));
    EXPECT_EQ(reply, "OK\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 30000));
    ASSERT_NO_FATAL_FAILURE(HandlePostedEvents());

    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_EQ(sim.commands().last(), QStringLiteral("quit"));
    ASSERT_EQ(dialogs->shown.size(), 2) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(dialogs->shown.at(0).text, ResString(1103));
    EXPECT_EQ(dialogs->shown.at(1).text, ResString(1210));
}

// Quit, then Start Test, asked while a live reading waits: the quit comes first and ends the
// program; the start that waited behind it never runs (it would say that no instrument is
// connected, over a program that has ended).
TEST_F(ClosersBehindWork, AStartAskedAfterAnAgreedQuitNeverRuns)
{
    ASSERT_NO_FATAL_FAILURE(openExamplesOnASlowInstrument());
    const int records = photometry->GetRecordNo();
    dialogs->answers = {CommonDialog::Answer::Yes};
    whileALiveReadingWaits([&] {
        main->commandBars().action(117)->trigger();
        main->commandBars().action(304)->trigger();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 30000));
    ASSERT_NO_FATAL_FAILURE(HandlePostedEvents());

    EXPECT_EQ(photometry->GetRecordNo(), records);
    EXPECT_EQ(sim.commands().last(), QStringLiteral("quit"));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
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
