/*
 * Creates and checks backing images sized to a widget in device pixels, and sets up painters that
 * draw on them in twips. A caller tests TwipsImageFits before reusing an image and makes a new one
 * with NewTwipsImage otherwise. It then calls PrepareTwipsPainter so that coordinates are in
 * twips, and uses FontInTwips so that font sizes match that scale.
 */
#include "documents/common/TwipsImage.h"

#include "documents/common/PlotMapping.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

constexpr double kTwipsPerPoint = 20.0;

// Rounds each side up, so a fractional ratio still covers the widget: 101 pixels at 1.25 is
// 126.25, which becomes 127.
QSize PixelSize(const QWidget &widget)
{
    const qreal dpr = widget.devicePixelRatioF();
    return {int(std::ceil(widget.width() * dpr)), int(std::ceil(widget.height() * dpr))};
}

} // namespace

bool TwipsImageFits(const QImage &image, const QWidget &widget)
{
    return image.size() == PixelSize(widget) && qFuzzyCompare(image.devicePixelRatio(), widget.devicePixelRatioF());
}

QImage NewTwipsImage(const QWidget &widget, const QColor &fill)
{
    QImage image(PixelSize(widget), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    image.fill(fill);
    return image;
}

void PrepareTwipsPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Divides by the twips per screen pixel, so coordinates given in twips land on the image's
    // pixels.
    p.scale(1.0 / kTwipsPerScreenPixel, 1.0 / kTwipsPerScreenPixel);
}

QFont FontInTwips(QFont font, double points)
{
    // In a twips-scaled painter a 10-point font is 200 pixels high; the floor of 1 keeps a tiny
    // size valid.
    font.setPixelSize(std::max(1, int(std::lround(points * kTwipsPerPoint))));
    return font;
}

} // namespace halvex
