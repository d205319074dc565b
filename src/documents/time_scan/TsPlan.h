#pragma once

#include <QString>

#include <cstdint>

namespace halvex {

// The measuring intervals of a time scan, chosen by index 0..9.
inline constexpr int kIntervalCount = 10;

// The interval of an index in milliseconds; an index outside 0..9 gives 1000 ms.
[[nodiscard]] int32_t IntervalMsOf(int32_t intervalIndex);

// The settings dialog's entry for an index 0..9 (" 0.1 Second" ... " 1 Minute").
[[nodiscard]] QString IntervalEntryText(int intervalIndex);

// A test records at most this many points.
inline constexpr int32_t kMaxTestPoints = 10000;

// The points of a time plan: (end - start) / interval + 1, halves to even, without bounds
// (0 or less: no point).
[[nodiscard]] int64_t PlanPointCount(int32_t startSecond, int32_t endSecond, int32_t intervalMs);

// What one test runs, fixed when it begins: later settings apply to the next test.
struct TsTestPlan {
    int32_t points = 0;      // 0..kMaxTestPoints
    int64_t startWaitMs = 0; // wait before the first point
    int32_t intervalMs = 1000;
    int32_t startSecond = 0, endSecond = 0; // the displayed range planned over, s

    // The time stored for a point read `ms` milliseconds after the test's start (where its
    // start wait begins), s: the time since the start, however the plan was shaped.
    [[nodiscard]] static double timeAt(int64_t ms) { return double(ms) / 1000.0; }
};

// The plan of a test over the displayed whole-second range: a point is due at each interval
// from the start time on.
[[nodiscard]] TsTestPlan PlanTest(int32_t startSecond, int32_t endSecond, int32_t intervalMs);

// The plan a document's points were read with, which their file, report, exports and caption
// give: the wavelength and the interval index of the settings at the test's start and the time
// range the test was planned over (the settings', or a zoom's), or those of the file they came
// from. A plan changed meanwhile applies from the next start.
struct TsPointsPlan {
    double workWL = 0;                     // nm
    int32_t intervalIndex = 0;             // 0..9
    double startSecond = 0, endSecond = 0; // time range, s
};

// When the steps of a running test fall due on the wait clock: its points, then the plan's end
// one interval after the last point. Steps are one interval apart, counted from the step the
// schedule started at (the first point, when the start wait is over). A step taken late
// by up to one interval keeps the schedule, so that the plan keeps its length; one taken later
// (after a stall, or a question that held the test) starts the schedule again from itself, so
// that the points held back are not read back to back.
class TsSchedule {
public:
    TsSchedule() = default;
    TsSchedule(int64_t firstDueMs, int32_t intervalMs) : m_startMs(firstDueMs), m_intervalMs(intervalMs) {}

    [[nodiscard]] int64_t dueMs(int32_t step) const { return m_startMs + int64_t(m_intervalMs) * (step - m_startStep); }
    // Step `step` is taken at `nowMs`.
    void take(int32_t step, int64_t nowMs)
    {
        if (nowMs - dueMs(step) > m_intervalMs) {
            m_startMs = nowMs;
            m_startStep = step;
        }
    }

private:
    int64_t m_startMs = 0;  // when step m_startStep fell due, or was taken after a restart
    int32_t m_startStep = 0;
    int32_t m_intervalMs = 1000;
};

} // namespace halvex
