#pragma once

#include "SimFaults.h"

#include <string>
#include <vector>

namespace halvex::sim {

// How one reply goes out: the byte pieces in order and the pause (ms) before each.
struct ReplyPlan {
    struct Piece {
        int pauseMs = 0;
        std::string bytes;
    };
    std::vector<Piece> pieces;
    int chunkSize = 0; // >0: each piece is written this many bytes at a time
};

// Builds the reply to `command` from its answer lines and the faults that apply to it.
[[nodiscard]] ReplyPlan PlanReply(const std::string &command, std::vector<std::string> lines, const std::vector<Fault> &faults);

} // namespace halvex::sim
