#pragma once

#include <QElapsedTimer>

namespace halvex {

// Work that runs long in the program's own code (a spreadsheet export, a printed report) lets the
// event loop take what has come, input included, at its first step and then at most once per
// interval: what the user types or clicks meanwhile is handled as it comes, by the rules that hold
// while the work's window is busy (a greyed command does nothing, a request is refused at once, a
// close or the quit waits), and is never held back to be carried out once the work has ended. A
// break lasts until the keys read together have all gone on to their windows (InputRelay). Between
// breaks it costs one look at a clock.
class EventBreaks {
public:
    static constexpr int kIntervalMs = 40;

    // A break at the first call, so that the work takes what came as it began (the close of the
    // dialog that started it, keys typed at once), then when an interval has passed since the last.
    void take()
    {
        if (!m_clock.isValid() || m_clock.hasExpired(kIntervalMs))
            takeNow();
    }
    // A break now: the work's last part has run, and what came meanwhile is handled while the
    // work still holds its window.
    void takeNow();

private:
    QElapsedTimer m_clock;
};

} // namespace halvex
