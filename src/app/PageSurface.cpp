#include "app/PageSurface.h"

#include "app/Twips.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace halvex {

void PageSurface::Print(const QString &text)
{
    drawText(CurrentX, CurrentY, text);
    CurrentY += textHeight(text);
    CurrentX = 0.0;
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
    return QFontMetricsF(m_painter.font(), &m_device).horizontalAdvance(text) / m_scaleX;
}

double PainterPageSurface::textHeight(const QString &) const
{
    return QFontMetricsF(m_painter.font(), &m_device).height() / m_scaleY;
}

void PainterPageSurface::drawText(double x, double y, const QString &text)
{
    const QFontMetricsF metrics(m_painter.font(), &m_device);
    m_painter.drawText(QPointF(x * m_scaleX, y * m_scaleY + metrics.ascent()), text);
}

void PainterPageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    m_painter.drawLine(QPointF(x1 * m_scaleX, y1 * m_scaleY), QPointF(x2 * m_scaleX, y2 * m_scaleY));
}

bool PainterPageSurface::newPage()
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
