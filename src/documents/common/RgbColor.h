#pragma once

#include <QColor>

#include <cstdint>

namespace halvex {

// Colours as the settings and files store them: red + 256 x green + 65536 x blue.
[[nodiscard]] QColor RgbColor(int32_t value);
[[nodiscard]] int32_t RgbValue(const QColor &color);

} // namespace halvex
