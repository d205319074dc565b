#pragma once

#include "SimFaults.h"

#include <string>
#include <vector>

namespace halvex::sim {

// How one reply goes out: the byte segments in order and the pause (ms) before each.
struct ReplyPlan {
    struct Segment {
        int pauseMs = 0;
        std::string bytes;
    };
    std::vector<Segment> segments;
    int chunkSize = 0; // >0: each segment is written this many bytes at a time
    bool held = false;  // the answer lines wait while a hold fault for the command stands
};

// Builds the reply to `command` from its answer lines and the faults that apply to it. The echo
// goes out at once, the answer lines after `workMs` (the time the command takes), or after the
// delay fault's time where one applies.
[[nodiscard]] ReplyPlan PlanReply(const std::string &command, std::vector<std::string> lines, const std::vector<Fault> &faults,
                                  int workMs);

} // namespace halvex::sim
