#pragma once

#include <string>

namespace halvex::sim {

// What one command set the instrument doing, as far as the time it takes goes.
struct SimWork {
    std::string word;   // the command word; empty when the instrument refused the command
    double amount = 0;  // readings ("ge"), nanometres moved ("swl"), positions moved ("setsampler")
};

// How long the instrument works on a command before its answer lines go out (milliseconds).
// The figures are listed in the simulator's --help.
[[nodiscard]] int WorkTimeMs(const SimWork &work);

} // namespace halvex::sim
