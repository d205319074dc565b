#pragma once

#include <QtGlobal>

#include <ctime>

namespace halvex {

// The processor time the process has used so far, all its threads together, in nanoseconds.
[[nodiscard]] inline qint64 ProcessorTimeNs()
{
    timespec used{};
    (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

} // namespace halvex
