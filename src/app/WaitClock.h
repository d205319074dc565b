#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace halvex {

// The monotonic clock that timed waits run on (the intervals of a time scan, the service
// dialogs' pause before a second reading). It runs at real speed in the program; tests run it
// faster so that a plan of whole seconds passes in milliseconds: at speed N it passes N of its
// milliseconds per real one.
class WaitClock {
public:
    explicit WaitClock(double speed = 1.0) : m_speed(std::max(1.0, speed)) { m_timer.start(); }

    // Milliseconds of this clock since it was made.
    [[nodiscard]] int64_t elapsedMs() const { return int64_t(double(m_timer.nsecsElapsed()) / 1e6 * m_speed); }
    // The real milliseconds a timer runs to wait `ms` of this clock (at least 0), rounded up so
    // that the wait is never short.
    [[nodiscard]] int realMs(int64_t ms) const
    {
        return int(std::clamp<double>(std::ceil(double(ms) / m_speed), 0.0, double(std::numeric_limits<int>::max())));
    }

private:
    QElapsedTimer m_timer;
    double m_speed;
};

} // namespace halvex
