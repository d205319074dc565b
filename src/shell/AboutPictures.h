#pragma once

#include <QPixmap>

namespace halvex {

// The about box's banner (360 × 80 pixels) and its program icon (48 × 48 pixels), drawn by
// the program at the screen's device pixel ratio.
[[nodiscard]] QPixmap AboutBanner(qreal devicePixelRatio);
[[nodiscard]] QPixmap AboutIcon(qreal devicePixelRatio);

} // namespace halvex
