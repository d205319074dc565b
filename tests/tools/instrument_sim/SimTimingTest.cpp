#include "SimInstrument.h"
#include "WaitLimits.h"
#include "SimReply.h"
#include "SimTiming.h"

#include "SimulatorProcess.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>

#include <gtest/gtest.h>

using namespace halvex::sim;
using halvex::test::SimulatorProcess;

// Commands in turn on one instrument (546 nm, sampler at position 1): the time each takes
// follows from what it did.
TEST(SimTimingTest, EachCommandTakesTheInstrumentsTime)
{
    struct Case {
        const char *command;
        int ms;
    };
    const Case cases[] = {
        {"ge 10", 50},           {"ge 200", 1000},       {"ge 0", 5},          {"swl  646", 200},
        {"swl  646", 50},        {"swl  1500", 908},     {"swl  abc", 5},      {"setsampler 4", 900},
        {"setsampler 4", 50},    {"setsampler 1", 900},  {"setsampler 9", 5},  {"rezero", 1000},
        {"resetdark", 2000},     {"wuoff", 2000},        {"d2on", 2000},       {"adjustwl", 15000},
        {"setslip 2", 500},      {"connect", 100},       {"quit", 100},        {"sa 3", 20},
        {"setlampwl 350.0", 20}, {"check", 5},           {"getwl", 5},         {"getdark", 5},
    };
    SimInstrument instrument(1, false, true, 190.0, 1100.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        (void)instrument.answer(c.command);
        EXPECT_EQ(WorkTimeMs(instrument.lastWork()), c.ms);
    }
}

// The answer lines wait for the work; the echo does not. A delay fault replaces the work's time.
TEST(SimTimingTest, ReplyWaitsForTheWorkOrTheDelayFault)
{
    Fault delay;
    std::string error;
    ASSERT_TRUE(ParseFault("ge:delay=300", delay, error));
    for (const auto &[faults, pause] : {std::pair{std::vector<Fault>{}, 50}, std::pair{std::vector<Fault>{delay}, 300}}) {
        const ReplyPlan plan = PlanReply("ge 10", {"1", "2"}, faults, 50);
        ASSERT_EQ(plan.segments.size(), 3u);
        EXPECT_EQ(plan.segments[0].pauseMs, 0);
        EXPECT_EQ(plan.segments[0].bytes, "ge 10\r\n");
        EXPECT_EQ(plan.segments[1].pauseMs, pause);
        EXPECT_EQ(plan.segments[2].pauseMs, 0);
    }
}

// Two commands sent together to the simulator process: the second, sent while the lamp switches
// (2 s), is answered after the first. At the instant pace both come at once.
TEST(SimTimingTest, SimulatorAnswersInOrderAtItsPace)
{
    for (const SimulatorProcess::Pace pace : {SimulatorProcess::Pace::Instant, SimulatorProcess::Pace::Instrument}) {
        const bool timed = pace == SimulatorProcess::Pace::Instrument;
        SCOPED_TRACE(timed ? "instrument pace" : "instant");
        SimulatorProcess sim;
        ASSERT_TRUE(sim.start({"--no-noise"}, pace));
        QSerialPort port(sim.devicePath());
        ASSERT_TRUE(port.open(QIODevice::ReadWrite));
        QElapsedTimer clock;
        clock.start();
        port.write("wuon\rgetwl\r");
        QByteArray reply;
        const QDeadlineTimer deadline(halvex::WaitMs());
        while (reply.count('>') < 2 && !deadline.hasExpired()) {
            if (port.bytesAvailable() > 0 || port.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
                reply += port.readAll();
        }
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(reply, QByteArray("wuon\r\n>getwl\r\n546.0\r\n>"));
        if (timed) {
            EXPECT_GE(elapsed, 1900);
        } else {
            EXPECT_LT(elapsed, 1500);
        }
        EXPECT_EQ(sim.commands(), (QStringList{"wuon", "getwl"}));
    }
}
