#pragma once

#include <QDateTime>

#include <functional>
#include <utility>

namespace halvex {

// The one source of the current time for reports and exports. The main window owns it; tests
// give it a fixed time.
class Clock {
public:
    Clock() = default;
    explicit Clock(std::function<QDateTime()> now) : m_now(std::move(now)) {}

    [[nodiscard]] QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

private:
    std::function<QDateTime()> m_now;
};

} // namespace halvex
