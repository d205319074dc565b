#pragma once

#include "documents/common/DocumentHost.h"

namespace halvex {

// Whether a window is inside one long action (a measurement, an export, a printed report).
// A window owns one; only a BusyGuard changes it, and the host hears of each change (the
// commands that may not run meanwhile are greyed).
class BusyState {
public:
    explicit BusyState(DocumentHost &host) : m_host(host) {}
    BusyState(const BusyState &) = delete;
    BusyState &operator=(const BusyState &) = delete;

    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    friend class BusyGuard;
    void set(bool busy)
    {
        m_busy = busy;
        m_host.commandsChanged();
    }

    DocumentHost &m_host;
    bool m_busy = false;
};

// Holds a window's busy state for the length of one action and frees it on every way out.
// A guard taken while another action runs is not acquired: the caller refuses the new action.
class BusyGuard {
public:
    explicit BusyGuard(BusyState &state) : m_state(state), m_acquired(!state.m_busy)
    {
        if (m_acquired)
            m_state.set(true);
    }
    ~BusyGuard()
    {
        if (m_acquired)
            m_state.set(false);
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    [[nodiscard]] bool acquired() const { return m_acquired; }

private:
    BusyState &m_state;
    const bool m_acquired;
};

} // namespace halvex
