#pragma once

#include <string>
#include <vector>

namespace halvex::sim {

// One injected fault: for the commands whose word is `command`, for the one command that is
// `command` whole ("swl  700"), or for every command ("*").
struct Fault {
    enum class Kind { Silent, LatePrompt, Delay, Hold, WrongEcho, NoCr, Short, Garbage, Split, Reply, Raw };
    std::string command;
    Kind kind = Kind::Silent;
    std::string value; // as written after "="
    int number = 0;    // late-prompt, delay: milliseconds; short: answer lines; split: bytes a write
};

// The ranges of the faults' numbers.
constexpr int kMaxFaultMs = 3600000; // an hour: "hold" waits longer
constexpr int kMaxShortLines = 9999;
constexpr int kMaxSplitBytes = 65536;

// Parses "CMD:KIND[=VALUE]"; false with `error` set when the text is not a fault or its number
// does not read (see ReadWholeNumber).
[[nodiscard]] bool ParseFault(const std::string &text, Fault &fault, std::string &error);

// The faults that apply to a command (as received, without its CR).
[[nodiscard]] std::vector<Fault> FaultsFor(const std::vector<Fault> &faults, const std::string &command);

// Replaces \r, \n, \t and \\ in a fault text by the characters they stand for.
[[nodiscard]] std::string Unescape(const std::string &text);

} // namespace halvex::sim
