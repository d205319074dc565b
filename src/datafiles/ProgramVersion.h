#pragma once

#include <QString>

namespace halvex {

// The program's own version (the project's version, given by the build), as data files
// record it and the about box shows it.
struct ProgramVersion {
    static constexpr int Major = HALVEX_VERSION_MAJOR;
    static constexpr int Minor = HALVEX_VERSION_MINOR;
    static constexpr int Revision = HALVEX_VERSION_PATCH;
};

// "1.62.0": major, minor and revision joined by ".".
[[nodiscard]] QString ProgramVersionText();

} // namespace halvex
