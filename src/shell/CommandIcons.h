#pragma once

#include <QIcon>

namespace halvex {

// The icon of an image number of the command icon lists, drawn by the program: a coloured
// tile with a short symbol. Null for a number that has no icon in the list of that size.
[[nodiscard]] QIcon CommandIcon(int number, bool big);

} // namespace halvex
