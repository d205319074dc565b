/*
 * Draws the wait box's text once into an image when the box is built, centres the box over its
 * owner and disables the owner. The destructor enables the owner again and restores the focus kept
 * beforehand, so the box's lifetime bounds the wait.
 */
#include "shell/FrmWait.h"

#include "app/FormFont.h"
#include "app/Twips.h"
#include "app/UiFont.h"
#include "resources/StringTable.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace halvex {

FrmWait::FrmWait(QWidget &owner, const UiFont &font)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_owner(owner)
{
    ApplyFormFont(this, font);
    const QSize size(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    setFixedSize(size);
    QFont textFont = this->font();
    textFont.setPointSize(10);
    const QString text = ResString(1300);

    m_picture = QImage(size, QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter painter(&m_picture);
    painter.setFont(textFont);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(textFont);
    // The text's left edge stands one text width in, its top one text height down.
    painter.drawText(QPoint(metrics.horizontalAdvance(text), metrics.height() + metrics.ascent()), text);

    // The owner's centre in screen coordinates, less the box's own centre, puts the two centres
    // together.
    move(owner.mapToGlobal(owner.rect().center()) - rect().center());
    m_owner.setEnabled(false);
}

FrmWait::~FrmWait()
{
    m_owner.setEnabled(true);
    m_focus.restore();
}

void FrmWait::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

} // namespace halvex
