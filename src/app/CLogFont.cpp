/*
 * Keeps a turned font in step with its font and angle: each change clears the built spec and
 * rebuilds it, and drawText draws with the pixel-sized font built alongside it.
 */
#include "app/CLogFont.h"

#include "app/NumberText.h"

#include <QPainter>
#include <QPointF>

#include <cmath>

namespace halvex {
namespace {

constexpr int kOutlineOnlyPrecision = 7;

// Rounds to whole degrees first, so 359.6 counts as 360 and is not turned.
bool isTurned(float degrees)
{
    return RoundHalfEven(degrees) % 360 != 0;
}

} // namespace

CLogFont::CLogFont(double dpiY)
    : m_dpiY(dpiY)
{
}

void CLogFont::setLogFont(const std::optional<QFont> &font)
{
    m_handle.reset();
    m_font = font;
    if (m_font)
        BuildFontHandle();
}

void CLogFont::setRotation(float degrees)
{
    // An unchanged angle returns before the rebuild, so buildCount does not grow.
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    m_handle.reset();
    if (m_font)
        BuildFontHandle();
}

void CLogFont::BuildFontHandle()
{
    const QFont &f = *m_font;
    RotatedFontSpec spec;
    const double size = std::round(f.pointSizeF() * 10000.0) / 10000.0;
    // Example: 10 pt at 96 dpi gives 13.33, rounded to 13, so the height is -13.
    spec.height = int(-RoundHalfEven(size * m_dpiY / 72.0));
    spec.escapement = spec.orientation = int(RoundHalfEven(m_rotation * 10.0));
    spec.weight = f.weight();
    spec.italic = f.italic();
    spec.underline = f.underline();
    spec.strikeOut = f.strikeOut();
    spec.outPrecision = isTurned(m_rotation) ? kOutlineOnlyPrecision : 0;
    spec.faceName = f.family().left(31);
    m_handle = spec;

    m_drawFont = f;
    // At least one pixel, so a zero-size font still draws.
    m_drawFont.setPixelSize(std::max(1, -spec.height));
    ++m_builds;
}

void CLogFont::drawText(QPainter &painter, const QPointF &anchor, const QString &text) const
{
    if (!m_handle) {
        painter.drawText(anchor, text);
        return;
    }
    painter.save();
    painter.setFont(m_drawFont);
    painter.translate(anchor);
    painter.rotate(-m_rotation); // screen y grows downwards: counter-clockwise is negative
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

} // namespace halvex
