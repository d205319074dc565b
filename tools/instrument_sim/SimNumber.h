#pragma once

#include <string>

namespace halvex::sim {

// `text` with the blanks, tabs and CRs around it removed.
[[nodiscard]] std::string Trimmed(const std::string &text);

// The whole of `text`, blanks around it aside, as a finite decimal number written with a point
// ("0.3", "-2", ".5", "1e-3"); else false with why. Hexadecimal forms ("0x10", "0x1p-1"),
// "inf" and "nan" do not read.
[[nodiscard]] bool ReadNumber(const std::string &text, double &value, std::string &why);

} // namespace halvex::sim
