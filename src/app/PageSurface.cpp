/*
 * Gives report pages a printer-like cursor and draws them through a QPainter. Print and Line draw
 * through the virtual drawText and drawLine, then move CurrentX and CurrentY. newPage runs the
 * break hook, then startPage, and remembers a failure for good. PainterPageSurface turns twips
 * into device units with the device's logical DPI divided by kTwipsPerInch. It multiplies by that
 * scale when drawing and divides by it when measuring.
 */
#include "app/PageSurface.h"

#include "app/Twips.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace halvex {

void PageSurface::Print(const QString &text)
{
    drawText(CurrentX, CurrentY, text);
    // textHeight gives the font's line height whatever the text, so each Print goes down exactly
    // one line and back to the left edge.
    CurrentY += textHeight(text);
    CurrentX = 0.0;
}

void PageSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    drawLine(x1, y1, x2, y2, color);
    CurrentX = x2;
    CurrentY = y2;
}

void PageSurface::setFontSize(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void PageSurface::setFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void PageSurface::takeBreak()
{
    if (m_break && !m_failed)
        m_break();
}

bool PageSurface::newPage()
{
    takeBreak();
    // Once m_failed is set, || skips startPage, so a failed printer is never asked for another
    // page.
    m_failed = m_failed || !startPage();
    return !m_failed;
}

void PrintAt(PageSurface &page, int x, int y, const QString &text)
{
    page.CurrentX = x;
    page.CurrentY = y;
    page.Print(text);
}

PainterPageSurface::PainterPageSurface(QPainter &painter, QPagedPaintDevice &device)
    : m_painter(painter)
    , m_device(device)
    , m_scaleX(device.logicalDpiX() / kTwipsPerInch)
    , m_scaleY(device.logicalDpiY() / kTwipsPerInch)
{
}

void PainterPageSurface::setFont(const QFont &font)
{
    m_painter.setFont(font);
}

QFont PainterPageSurface::font() const
{
    return m_painter.font();
}

double PainterPageSurface::textWidth(const QString &text) const
{
    // Metrics are taken on the device, not the screen, so widths follow the printer's resolution;
    // dividing by the scale gives twips.
    return QFontMetricsF(m_painter.font(), &m_device).horizontalAdvance(text) / m_scaleX;
}

double PainterPageSurface::textHeight(const QString &) const
{
    return QFontMetricsF(m_painter.font(), &m_device).height() / m_scaleY;
}

void PainterPageSurface::drawText(double x, double y, const QString &text)
{
    const QFontMetricsF metrics(m_painter.font(), &m_device);
    m_painter.setPen(ForeColor);
    // QPainter::drawText places the baseline at the point, so adding the ascent puts the text's
    // top edge at y.
    m_painter.drawText(QPointF(x * m_scaleX, y * m_scaleY + metrics.ascent()), text);
}

void PainterPageSurface::drawLine(double x1, double y1, double x2, double y2, const QColor &color)
{
    // A device pixel of a line width counts as at least the least printed line width.
    const double pixel = std::max(1.0, kLeastPrintedLineTwips * m_scaleX);
    // A DrawWidth of 0 or less still gives one pixel; each pixel is at least one device unit and
    // at least kLeastPrintedLineTwips wide.
    QPen pen(color, std::max(1, DrawWidth) * pixel, DrawStyle);
    // Flat caps end the line exactly at its end points instead of running on by half its width.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * m_scaleX, y1 * m_scaleY), QPointF(x2 * m_scaleX, y2 * m_scaleY));
}

void PainterPageSurface::paintInTwips(const std::function<void(QPainter &)> &paint)
{
    // save and restore keep the twips scale from reaching later drawText and drawLine calls, which
    // scale their own coordinates.
    m_painter.save();
    m_painter.scale(m_scaleX, m_scaleY);
    paint(m_painter);
    m_painter.restore();
}

bool PainterPageSurface::startPage()
{
    return m_device.newPage();
}

double PainterPageSurface::pageWidth() const
{
    return m_device.width() / m_scaleX;
}

double PainterPageSurface::pageHeight() const
{
    return m_device.height() / m_scaleY;
}

} // namespace halvex
