#pragma once

#include <QPixmap>

namespace halvex {

// The about box's banner (360 × 80 pixels) and its program icon (48 × 48 pixels), drawn by
// the program.
[[nodiscard]] QPixmap AboutBanner();
[[nodiscard]] QPixmap AboutIcon();

} // namespace halvex
