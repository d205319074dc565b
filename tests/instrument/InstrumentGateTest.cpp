#include "instrument/InstrumentGate.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace halvex;

// Work asked for while the port is busy starts, in the order asked, only once the port is free
// and from the event loop; work of a context that has gone is dropped; work that a running item
// asks for belongs to it and runs at once. The line says each time it has emptied.
TEST(InstrumentGateTest, WorkWaitsForAFreePortInTheOrderAsked)
{
    bool busy = false;
    InstrumentGate gate([&] { return busy; }, [] { return false; });
    QObject context;
    QStringList done;
    int emptied = 0;
    gate.setEmptiedHook([&] { ++emptied; });

    gate.run(&context, [&] { done << "at once"; });
    EXPECT_EQ(done, QStringList{"at once"});

    busy = true;
    auto gone = std::make_unique<QObject>();
    gate.run(&context, [&] { done << "first"; });
    gate.run(gone.get(), [&] { done << "of a closed window"; });
    gate.run(&context, [&] {
        done << "second";
        gate.run(&context, [&] { done << "asked by the second"; });
    });
    gone.reset();
    EXPECT_TRUE(gate.pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(done.size(), 1); // still busy

    busy = false;
    EXPECT_TRUE(gate.mustWait()); // behind what waits
    gate.run(&context, [&] { done << "third"; });
    gate.portFreed();
    for (int i = 0; i < 10 && gate.pending(); ++i) // each item from an event of its own
        QCoreApplication::processEvents();
    EXPECT_EQ(done, (QStringList{"at once", "first", "second", "asked by the second", "third"}));
    EXPECT_FALSE(gate.pending());
    EXPECT_EQ(emptied, 1);

    gate.defer(&context, [&] { done << "later"; }); // never inside the present event
    EXPECT_EQ(done.size(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(done.last(), QStringLiteral("later"));
    EXPECT_EQ(emptied, 2);
}

// Work that the running work asks for itself, from a dialog it waits on, is part of it: while that
// work holds the port between its exchanges it runs at once; while a transaction runs it waits
// for the port alone, ahead of what the user asked before, in the order asked.
TEST(InstrumentGateTest, WorkWithinTheRunningWorkWaitsOnlyForThePort)
{
    bool portBusy = false;
    bool workHolds = true;
    InstrumentGate gate([&] { return portBusy; }, [&] { return workHolds; });
    QObject context;
    QStringList done;
    const auto drain = [&] {
        gate.portFreed();
        for (int i = 0; i < 10; ++i) // each item from an event of its own
            QCoreApplication::processEvents();
    };

    gate.run(&context, [&] { done << "asked by the user"; });
    gate.runWithinWork(&context, [&] { done << "first move"; });
    EXPECT_EQ(done, QStringList{"first move"});

    portBusy = true;
    gate.runWithinWork(&context, [&] { done << "second move"; });
    gate.runWithinWork(&context, [&] { done << "third move"; });
    drain();
    EXPECT_EQ(done.size(), 1);
    portBusy = false;
    drain();
    EXPECT_EQ(done, (QStringList{"first move", "second move", "third move"}));

    workHolds = false;
    drain();
    EXPECT_EQ(done.last(), QStringLiteral("asked by the user"));
    EXPECT_FALSE(gate.pending());
}

// A request is known by its context and its number while it waits in line and while it runs,
// whether it ran from the line or at once; another request of that context, or the same request
// of another context, is not it. Once it has run it is no more.
TEST(InstrumentGateTest, ARequestIsAskedWhileItWaitsAndWhileItRuns)
{
    bool busy = true;
    InstrumentGate gate([&] { return busy; }, [] { return false; });
    QObject window;
    QObject other;
    bool askedWhileRunning = false;
    gate.defer(&window, [&] { askedWhileRunning = gate.asked(&window, 304); }, 304);
    EXPECT_TRUE(gate.asked(&window, 304));
    EXPECT_FALSE(gate.asked(&window, 315));
    EXPECT_FALSE(gate.asked(&other, 304));

    busy = false;
    gate.portFreed();
    for (int i = 0; i < 10 && gate.pending(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(askedWhileRunning);
    EXPECT_FALSE(gate.asked(&window, 304));

    gate.runNow(&window, 315, [&] { askedWhileRunning = gate.asked(&window, 315) && gate.asked(&window); });
    EXPECT_TRUE(askedWhileRunning);
    EXPECT_FALSE(gate.asked(&window));
}
