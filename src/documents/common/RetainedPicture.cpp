#include "documents/common/RetainedPicture.h"

#include "documents/common/TwipsImage.h"

#include <QPainter>
#include <QResizeEvent>

namespace halvex {

RetainedPicture::RetainedPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RetainedPicture::clear()
{
    m_image = NewTwipsImage(*this, m_background);
    update();
}

void RetainedPicture::draw(const std::function<void(QPainter &)> &drawing)
{
    if (m_image.isNull())
        m_image = NewTwipsImage(*this, m_background);
    if (m_image.isNull())
        return; // an empty widget (not laid out yet) has nothing to draw on
    {
        QPainter p(&m_image);
        PrepareTwipsPainter(p);
        drawing(p);
    }
    update();
}

void RetainedPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!TwipsImageFits(m_image, *this))
        p.fillRect(rect(), m_background);
    p.drawImage(QPointF(0, 0), m_image);
}

// A resized picture keeps its drawing at the top-left corner of a new image of the new size.
void RetainedPicture::resizeEvent(QResizeEvent *event)
{
    if (!m_image.isNull() && !TwipsImageFits(m_image, *this)) {
        QImage resized = NewTwipsImage(*this, m_background);
        QPainter p(&resized);
        p.drawImage(QPointF(0, 0), m_image);
        p.end();
        m_image = resized;
    }
    QWidget::resizeEvent(event);
}

} // namespace halvex
