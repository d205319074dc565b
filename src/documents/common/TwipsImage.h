#pragma once

#include <QColor>
#include <QImage>

class QFont;
class QPainter;
class QWidget;

namespace halvex {

// Backing images of pictures drawn in twips: one image covers its widget at the widget's
// device pixel ratio, so a paint event only copies it.

// Whether `image` still covers `widget` at its current size and device pixel ratio.
[[nodiscard]] bool TwipsImageFits(const QImage &image, const QWidget &widget);
// A new image covering `widget`, filled with `fill`.
[[nodiscard]] QImage NewTwipsImage(const QWidget &widget, const QColor &fill);
// Sets up a painter on such an image for drawing in twips: aliased lines, smooth texts.
void PrepareTwipsPainter(QPainter &painter);
// `font` at a size of `points` for a painter in twips.
[[nodiscard]] QFont FontInTwips(QFont font, double points);

} // namespace halvex
