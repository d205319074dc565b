#pragma once

namespace halvex {

// Whether a window is inside one long action (a measurement, an export, a printed report).
// A window owns one; only a BusyGuard changes it.
class BusyState {
public:
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    friend class BusyGuard;
    bool m_busy = false;
};

// Holds a window's busy state for the length of one action and frees it on every way out.
// A guard taken while another action runs is not acquired: the caller refuses the new action.
class BusyGuard {
public:
    explicit BusyGuard(BusyState &state) : m_state(state), m_acquired(!state.m_busy)
    {
        if (m_acquired)
            m_state.m_busy = true;
    }
    ~BusyGuard()
    {
        if (m_acquired)
            m_state.m_busy = false;
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    [[nodiscard]] bool acquired() const { return m_acquired; }

private:
    BusyState &m_state;
    const bool m_acquired;
};

} // namespace halvex
