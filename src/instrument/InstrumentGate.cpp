#include "instrument/InstrumentGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

namespace halvex {
namespace {
const QEvent::Type kRunNextEvent = QEvent::Type(QEvent::registerEventType());
} // namespace

InstrumentGate::InstrumentGate(std::function<bool()> portBusy, std::function<bool()> workHolds)
    : m_portBusy(std::move(portBusy))
    , m_workHolds(std::move(workHolds))
{
}

void InstrumentGate::run(QObject *context, std::function<void()> work)
{
    if (mustWait()) {
        defer(context, std::move(work));
        return;
    }
    runNow(context, 0, work);
}

void InstrumentGate::runWithinWork(QObject *context, std::function<void()> work)
{
    if (!m_portBusy()) {
        const QScopedValueRollback running(m_running, true);
        runNow(context, 0, work);
        return;
    }
    // Behind what the running work asked before, ahead of everything else.
    const auto after = std::find_if(m_line.begin(), m_line.end(), [](const Work &item) { return !item.withinWork; });
    m_line.insert(after, {context, std::move(work), true, 0});
    portFreed();
}

void InstrumentGate::defer(QObject *context, std::function<void()> work, int request)
{
    m_line.push_back({context, std::move(work), false, request});
    portFreed();
}

bool InstrumentGate::mustWait() const
{
    return busy() || (!m_line.empty() && !m_running);
}

bool InstrumentGate::asked(const QObject *context, std::optional<int> request) const
{
    const auto is = [&](const QObject *itsContext, int itsRequest) {
        return itsContext == context && (!request || itsRequest == *request);
    };
    return std::any_of(m_runningFor.begin(), m_runningFor.end(),
                       [&](const Running &item) { return is(item.context, item.request); })
           || std::any_of(m_line.begin(), m_line.end(), [&](const Work &item) { return is(item.context, item.request); });
}

void InstrumentGate::runNow(QObject *context, int request, const std::function<void()> &work)
{
    m_runningFor.push_back({context, request});
    const auto done = qScopeGuard([this] { m_runningFor.pop_back(); });
    work();
}

void InstrumentGate::portFreed()
{
    if (m_line.empty() || m_posted)
        return;
    m_posted = true;
    // Behind what the work before has posted (an editor's commit, a window's close).
    QCoreApplication::postEvent(this, new QEvent(kRunNextEvent), Qt::LowEventPriority);
}

void InstrumentGate::customEvent(QEvent *event)
{
    if (event->type() != kRunNextEvent)
        return;
    m_posted = false;
    runNext();
}

// One item a posted event, the next posted before this one runs: a dialog that the item opens
// runs the rest in its own loop. While the port is busy nothing starts; its end posts again.
void InstrumentGate::runNext()
{
    if (m_line.empty() || !mayStart(m_line.front()))
        return;
    Work item = std::move(m_line.front());
    m_line.pop_front();
    portFreed();
    if (item.context) {
        const QScopedValueRollback running(m_running, true);
        runNow(item.context, item.request, item.work);
    }
    if (m_line.empty() && m_emptied)
        m_emptied();
}

} // namespace halvex
