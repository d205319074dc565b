#include "documents/common/ViewportPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace halvex {

bool ViewportPicture::paintKept(QWidget &viewport, const QRegion &region, const State &state) const
{
    const qreal ratio = m_image.devicePixelRatio();
    if (m_image.isNull() || state != m_state || m_image.size() != viewport.size() * ratio)
        return false;
    QPainter painter(&viewport);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : region)
        painter.drawImage(rect, m_image, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    return true;
}

// A painter opened on the viewport in its paint event paints into the device the paint goes
// into (the window's backing store, or the picture of a grab), where the viewport lies at its
// device transform.
void ViewportPicture::keepDrawn(QWidget &viewport, const QRegion &region, const State &state)
{
    clear();
    if (!(QRegion(viewport.rect()) - region).isEmpty())
        return; // a part was drawn: the rest holds what was there before
    QPainter painter(&viewport);
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto &target = static_cast<const QImage &>(*device);
    const QRect source = painter.deviceTransform().mapRect(QRectF(viewport.rect())).toAlignedRect();
    if (!target.rect().contains(source))
        return;
    m_image = target.copy(source);
    m_image.setDevicePixelRatio(qreal(source.width()) / viewport.width());
    m_state = state;
}

void ViewportPicture::clear()
{
    m_image = QImage();
    m_state.clear();
}

} // namespace halvex
