#pragma once

#include "SimFaults.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace halvex::sim {

// What the control file says (see --help).
struct ControlState {
    bool hasSampleAbs = false;
    double sampleAbs = 0.0;
    std::vector<std::pair<int, double>> positionAbs;
    std::vector<Fault> faults;
    // The lines that do not read, each with why ("control file line \"...\": ..."); they set nothing.
    std::vector<std::string> unread;
};

// What the lines of `text` set, a later line winning.
[[nodiscard]] ControlState ReadControlText(const std::string &text);

// The control file, read again before every command. A shell's `>` empties a file before it
// writes the new lines: a read that finds the file empty, or its last line without its line end,
// less than kSettle after the file last changed catches it being written and keeps what the read
// before found. Past that, such a file is taken as it stands.
class ControlFile {
public:
    static constexpr std::chrono::seconds kSettle{2};

    explicit ControlFile(std::string path) : m_path(std::move(path)) {}

    // What the file says at `now`; a missing file (or none named) sets nothing.
    const ControlState &read(std::chrono::system_clock::time_point now);

private:
    std::string m_path;
    ControlState m_state;
};

} // namespace halvex::sim
