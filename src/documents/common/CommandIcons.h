#pragma once

#include <QIcon>
#include <QString>

#include <vector>

namespace halvex {

// The image numbers of the large icon list in its order (0 marks an image without number).
[[nodiscard]] const std::vector<int> &ImageListBig();
// The image numbers of the small icon list.
[[nodiscard]] const std::vector<int> &ImageListSmall();

// The icon of an image number of the command icon lists: the desktop theme's picture of that
// standard name for the common commands, else the program's own drawing. Null for a number
// that has no icon in the list of that size.
[[nodiscard]] QIcon CommandIcon(int number, bool big);

// The freedesktop name of a common command's picture; empty for the instrument's own commands.
[[nodiscard]] QString CommandThemeName(int number);

// Lets theme pictures come from the icon theme the scripts install where the desktop sets none
// or its theme lacks them.
void UseIconThemeFallback();

} // namespace halvex
