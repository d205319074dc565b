/*
 * Converts between a packed colour integer (red in the low byte, then green, then blue) and a
 * QColor.
 */
#include "documents/common/RgbColor.h"

namespace halvex {

QColor RgbColor(int32_t value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int32_t RgbValue(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

} // namespace halvex
