/*
 * Paints the about box's banner and icon in code. Each function makes a pixmap sized in device
 * pixels and sets its device pixel ratio, so all drawing uses fixed logical coordinates. Both
 * share drawSpectrum, which scales its emblem to any rectangle.
 */
#include "shell/AboutPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace halvex {
namespace {

// A rainbow band with an absorbance-like curve over it, the program's emblem.
void drawSpectrum(QPainter &p, const QRectF &r)
{
    QLinearGradient rainbow(r.topLeft(), r.topRight());
    const QColor stops[] = {QColor(120, 40, 200), QColor(40, 80, 230), QColor(30, 180, 90),
                            QColor(240, 220, 40), QColor(240, 140, 30), QColor(220, 40, 40)};
    // Six stops at 0, 0.2 … 1.0 spread the colours evenly from left to right, and the band takes
    // the bottom 18% of r.
    for (int i = 0; i < 6; ++i)
        rainbow.setColorAt(i / 5.0, stops[i]);
    p.fillRect(QRectF(r.left(), r.bottom() - r.height() * 0.18, r.width(), r.height() * 0.18), rainbow);
    QPainterPath curve;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        // Two Gaussian bumps are centred at t = 0.3 and t = 0.68. The taller one peaks near y =
        // 0.8, so the curve rises from 22% to about 78% of r's height, just above the band.
        const double y = 0.55 * std::exp(-std::pow((t - 0.3) / 0.09, 2)) + 0.8 * std::exp(-std::pow((t - 0.68) / 0.13, 2));
        const QPointF point(r.left() + t * r.width(), r.bottom() - r.height() * (0.22 + 0.7 * y));
        i == 0 ? curve.moveTo(point) : curve.lineTo(point);
    }
    // The pen is at least 1.5 wide: the banner's 66-high emblem gets 2.2, the icon's 32-high one
    // gets 1.5.
    p.setPen(QPen(Qt::white, std::max(1.5, r.height() / 30.0)));
    p.drawPath(curve);
}

} // namespace

QPixmap AboutBanner(qreal devicePixelRatio)
{
    // At ratio 2 this is 720 × 160 pixels, still painted as 360 × 80.
    QPixmap banner(QSize(360, 80) * devicePixelRatio);
    banner.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(21, 101, 192));
    sky.setColorAt(1, QColor(9, 42, 92));
    p.fillRect(QRectF(0, 0, 360, 80), sky);
    drawSpectrum(p, QRectF(220, 8, 130, 66));
    QFont title;
    title.setBold(true);
    title.setPixelSize(30);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(14, 8, 210, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Halvex"));
    QFont subtitle;
    subtitle.setPixelSize(13);
    p.setFont(subtitle);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRectF(16, 48, 210, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("UV-Vis Spectrophotometer"));
    return banner;
}

QPixmap AboutIcon(qreal devicePixelRatio)
{
    QPixmap icon(QSize(48, 48) * devicePixelRatio);
    icon.setDevicePixelRatio(devicePixelRatio);
    // The rounded tile leaves its corners unpainted, so they are cleared first; the banner's sky
    // gradient covers all of it.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(9, 42, 92), 1.5));
    p.setBrush(QColor(21, 101, 192));
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 8, 8);
    drawSpectrum(p, QRectF(6, 8, 36, 32));
    return icon;
}

} // namespace halvex
