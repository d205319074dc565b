#pragma once

#include <QString>

namespace halvex {

inline constexpr int kThemeCount = 7;

// The names of the command-bar themes 0..6, as the options dialog lists them.
[[nodiscard]] QString ThemeName(int menuStyle);
// Applies a theme (a Qt style and palette) to the application; values outside 0..6 are
// ignored.
void ApplyMenuStyle(int menuStyle);

} // namespace halvex
