#pragma once

#include <QString>

namespace halvex {

// The program's own version as data files record it.
struct ProgramVersion {
    static constexpr int Major = 1;
    static constexpr int Minor = 62;
    static constexpr int Revision = 0;
};

// "1.62.0": major, minor and revision joined by ".".
[[nodiscard]] QString ProgramVersionText();

} // namespace halvex
