#pragma once

#include <functional>

namespace halvex {

// Runs one call that blocks for long (a library's final write of a file, the read of a large
// file) on a thread of its own, while this thread's event loop takes what comes, input
// included, and returns once the call has ended. What the user gives meanwhile is handled as it
// comes, by the rules that hold while the caller's window is busy (as with EventBreaks), and is
// never held back to be carried out after the work. The work touches no widget and nothing that
// this thread may change meanwhile: it is given what it needs whole.
void RunAside(const std::function<void()> &work);

// The same for a call with a result.
template <typename Work>
auto RunAsideFor(Work &&work) -> decltype(work())
{
    decltype(work()) result{};
    RunAside([&] { result = work(); });
    return result;
}

} // namespace halvex
