#pragma once

#include "SimFaults.h"

#include <cstdint>
#include <string>
#include <vector>

namespace halvex::sim {

struct SimOptions {
    std::string logPath;
    std::string controlPath;
    uint32_t seed = 1;
    bool noise = true;
    bool sampler = true;
    bool instant = false;
    double sampleAbs = 0.0;
    double startWl = 190.0;
    double endWl = 1100.0;
    std::vector<Fault> faults;
    bool help = false;
};

// Parses the command line; false with `error` set on a bad option.
[[nodiscard]] bool ParseOptions(int argc, char **argv, SimOptions &options, std::string &error);
[[nodiscard]] const char *HelpText();

} // namespace halvex::sim
