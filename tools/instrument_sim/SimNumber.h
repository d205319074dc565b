#pragma once

#include <string>

namespace halvex::sim {

// `text` with the blanks, tabs and CRs around it removed.
[[nodiscard]] std::string Trimmed(const std::string &text);

// `text` in double quotes, as the simulator's messages name what they did not read.
[[nodiscard]] std::string Quoted(const std::string &text);

// The whole of `text`, blanks around it aside, as a finite decimal number written with a point
// ("0.3", "-2", ".5", "1e-3"); else false with why. Hexadecimal forms ("0x10", "0x1p-1"),
// "inf" and "nan" do not read.
[[nodiscard]] bool ReadNumber(const std::string &text, double &value, std::string &why);

// A count or a time: the whole of `text`, blanks around it aside, as a number that ReadNumber
// reads, written in digits alone and from `min` to `max`; else false with why, `what` naming the
// number in it ("a sampler position").
[[nodiscard]] bool ReadWholeNumber(const std::string &text, long long min, long long max, const std::string &what,
                                   long long &value, std::string &why);

} // namespace halvex::sim
