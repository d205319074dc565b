#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

#ifndef HALVEX_TEST_RUNNER_LIMIT_S
#error "HALVEX_TEST_RUNNER_LIMIT_S: the runner's time limit of a test, set by the tests' CMake files"
#endif

namespace halvex {

// The runner stops a test after this many seconds (the TIMEOUT that tests/CMakeLists.txt, or the
// test's own folder, gives it).
constexpr int kRunnerLimitS = HALVEX_TEST_RUNNER_LIMIT_S;
// A test's waits end by this point of its run: one that gives up there fails the test with its own
// message, and the rest of the runner's time is left for the test to finish and clean up.
constexpr qint64 kWaitsEndMs = kRunnerLimitS * 1000LL * 3 / 4;

// The limit of one wait for what the program promises (a window, a reply, a reading, a state):
// far above any machine's pace, since only a failing test spends it.
constexpr int kWaitMs = 30000;
// The limit of one wait for a long run: a series at the instrument's pace, a tool that reads a
// written file back (unzip, pdftotext), a test's own program run to its end.
constexpr int kLongWaitMs = 60000;

// When the running test's waits end; restarted as each test starts (InstallWaitLimits).
inline QDeadlineTimer &WaitsEnd()
{
    static QDeadlineTimer end(kWaitsEndMs);
    return end;
}

// The limit for a wait of at most `limitMs`: shorter once the test's time for waiting is nearly
// spent, so that a test is never still waiting when the runner stops it.
inline int WaitMs(int limitMs = kWaitMs)
{
    return int(qBound(qint64(0), WaitsEnd().remainingTime(), qint64(limitMs)));
}

// Restarts the time for waiting as each test starts, and says so when a failed test had spent it.
class WaitLimitListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { WaitsEnd().setRemainingTime(kWaitsEndMs); }
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        if (info.result()->Failed() && WaitsEnd().hasExpired())
            std::printf("The test had spent its time for waiting (%lld s of the runner's %d s): the waits "
                        "that failed last were cut short so that it could end and say so.\n",
                        kWaitsEndMs / 1000, kRunnerLimitS);
    }
};

inline void InstallWaitLimits()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new WaitLimitListener);
}

} // namespace halvex
