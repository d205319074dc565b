#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace halvex {

// The one way in for work that uses the instrument, or must come after what uses it (a
// command, a dialog's button, a double-click that measures, a close). Work asked for while the
// port is busy waits in line and starts once the port is free, in the order asked, each item
// from the event loop: never inside a running exchange. Nobody's input waits here: only the
// work it asked for.
class InstrumentGate final : public QObject {
public:
    // `portBusy`: whether a transaction runs, or a caller that waited for one has not yet
    // returned. `workHolds`: whether work holds the port between its exchanges (a series of
    // readings, a blank, an export in its own loop).
    InstrumentGate(std::function<bool()> portBusy, std::function<bool()> workHolds);

    // Runs `work` now when the port is free and nothing waits, else puts it in line.
    void run(QObject *context, std::function<void()> work);
    // Work that the running work asks for itself, from a dialog it opened and waits on: it is
    // part of that work, so it waits only for the port, ahead of the line.
    void runWithinWork(QObject *context, std::function<void()> work);
    // Puts `work` in line: it starts from the event loop once the port is free. Work whose
    // `context` is gone by then is dropped. `request` names what `context` asks (a command
    // number); 0 for work that is no request of its own.
    void defer(QObject *context, std::function<void()> work, int request = 0);
    // Runs `work` now, whatever waits, as `request` of `context`: asked while it runs.
    void runNow(QObject *context, int request, const std::function<void()> &work);
    // Whether work asked for now must wait: the port is busy, or work waits in line (work that
    // an item asks for while it runs belongs to it, not behind the rest).
    [[nodiscard]] bool mustWait() const;
    // Whether work waits in line.
    [[nodiscard]] bool pending() const { return !m_line.empty(); }
    // Whether work asked with `context` waits in line or runs; with `request`, that request of it.
    [[nodiscard]] bool asked(const QObject *context, std::optional<int> request = std::nullopt) const;
    // Drops the work that waits in line: none of it runs.
    void clear() { m_line.clear(); }
    // The port, or the work that held it, may have become free: what waits starts from the
    // event loop.
    void portFreed();
    // Runs each time the line has emptied: its last item has run or was dropped.
    void setEmptiedHook(std::function<void()> hook) { m_emptied = std::move(hook); }

protected:
    void customEvent(QEvent *event) override;

private:
    struct Work {
        QPointer<QObject> context;
        std::function<void()> work;
        bool withinWork = false; // asked by the running work itself
        int request = 0; // see defer
    };
    struct Running {
        QObject *context;
        int request;
    };

    [[nodiscard]] bool busy() const { return m_portBusy() || m_workHolds(); }
    [[nodiscard]] bool mayStart(const Work &item) const { return item.withinWork ? !m_portBusy() : !busy(); }
    void runNext();

    std::function<bool()> m_portBusy;
    std::function<bool()> m_workHolds;
    std::function<void()> m_emptied;
    std::deque<Work> m_line;
    bool m_posted = false;
    bool m_running = false; // an item of the line runs
    std::vector<Running> m_runningFor; // the work that runs, innermost last
};

} // namespace halvex
