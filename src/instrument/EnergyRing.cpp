/*
 * Keeps the last 20 energy readings in a fixed array written round from slot 0. The mean drops the
 * extremes once there are three or more readings.
 */
#include "instrument/EnergyRing.h"

#include <algorithm>
#include <cmath>

namespace halvex {

void EnergyRing::restart()
{
    m_next = 0;
    m_held = 0;
}

bool EnergyRing::add(int32_t energy)
{
    m_slots[size_t(m_next)] = energy;
    m_next = (m_next + 1) % kSlots;
    m_held = std::min(m_held + 1, kSlots);
    // Writing slot 4 leaves m_next at 5, and writing slot 19 wraps it to 0; both are multiples of
    // 5.
    return m_held == 1 || m_next % 5 == 0;
}

std::optional<int32_t> EnergyRing::mean() const
{
    if (m_held == 0)
        return std::nullopt;
    const auto first = m_slots.begin();
    const auto last = first + m_held;
    int64_t sum = 0;
    for (auto it = first; it != last; ++it)
        sum += *it;
    int count = m_held;
    if (m_held >= 3) {
        const auto [smallest, largest] = std::minmax_element(first, last);
        // For example, readings 10, 20 and 90 leave a sum of 20 over a count of 1.
        sum -= int64_t(*smallest) + int64_t(*largest);
        count -= 2;
    }
    return int32_t(std::nearbyint(double(sum) / double(count)));
}

} // namespace halvex
