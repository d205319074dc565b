#pragma once

#include <climits>

namespace halvex::test {

// Moves that fail while the instrument moves all the same: the answer has a wrong echo, or it
// comes after the wait for it (the port's longest wait for an answer is `longestWaitMs` then).
struct FailedMove {
    const char *fault; // the simulator's control line
    int longestWaitMs;
};
inline constexpr FailedMove kFailedMoves[] = {{"fault swl:wrong-echo", INT_MAX}, {"fault swl:delay=3000", 2000}};

} // namespace halvex::test
