/*
 * Holds a curve scene and draws it into a cached backing image in twips, which rebuildIfStale
 * redraws in full only when the view is marked dirty or the image no longer fits the widget.
 * appendPoint paints just the new segment onto a current image. paintEvent copies the image and
 * then draws overlay marks, the cursor and the rubber band, scaled from twips to pixels. A left
 * drag moves the cursor readout or, in zoom mode, a rubber band; on release the band is clamped to
 * the frame and sent on only if both sides reach kMinBandPixels.
 */
#include "documents/common/CurveView.h"

#include "app/NumberText.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/TwipsImage.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace halvex {
namespace {

// The rubber band's least side in screen pixels; on release it becomes kMinBandPixels ×
// kTwipsPerScreenPixel twips.
constexpr double kMinBandPixels = 5.0;

// Mouse positions arrive in pixels; the scene, cursor and band all work in twips.
QPointF ToTwips(const QPointF &pixels) { return pixels * kTwipsPerScreenPixel; }

} // namespace

CurveView::CurveView(QWidget *parent) : QWidget(parent)
{
    // Click focus lets Escape reach keyPressEvent after the user clicks the curve.
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent draws the whole image from the origin each time, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
}

void CurveView::setScene(const CurveScene &scene)
{
    m_scene = scene;
    m_overlayMarks.clear();
    // Any new scene forces a full rebuild at the next paint or image() call.
    m_dirty = true;
    m_bandVisible = false;
    update();
}

void CurveView::appendPoint(int seriesIndex, double x, double y)
{
    if (seriesIndex < 0 || size_t(seriesIndex) >= m_scene.series.size())
        return;
    CurveSeries &series = m_scene.series[size_t(seriesIndex)];
    const size_t count = size_t(series.count());
    // The vectors are first cut to count(), so x and y stay the same length and the new point
    // lands at index count, the segment index passed to the renderer.
    series.x.resize(count);
    series.y.resize(count);
    series.x.push_back(x);
    series.y.push_back(y);
    // A stale image is left alone: the next rebuild draws the whole series, new point included.
    if (imageCurrent()) {
        // The mapping must match the current size before the segment is drawn, or it would sit
        // apart from the rest of the picture.
        syncSceneSize();
        QPainter p(&m_image);
        PrepareTwipsPainter(p);
        RenderCurveSegment(p, m_scene, seriesIndex, int(count));
    }
    update();
}

void CurveView::setOverlayMarks(std::vector<CurveMark> marks)
{
    m_overlayMarks = std::move(marks);
    update();
}

PlotMapping CurveView::mapping() const
{
    return SizedMapping(m_scene, width() * kTwipsPerScreenPixel, height() * kTwipsPerScreenPixel);
}

bool CurveView::imageCurrent() const
{
    // Stale when marked dirty or when the image no longer fits the widget.
    return !m_dirty && TwipsImageFits(m_image, *this);
}

// The scene is drawn at the widget's size, which may change while it is hidden.
void CurveView::syncSceneSize()
{
    m_scene.mapping = mapping();
}

void CurveView::rebuildIfStale()
{
    if (imageCurrent())
        return;
    m_image = NewTwipsImage(*this, m_scene.background);
    syncSceneSize();
    QPainter p(&m_image);
    PrepareTwipsPainter(p);
    RenderCurveScene(p, m_scene);
    m_dirty = false;
    // Counts full rebuilds only; rebuildCount exposes it, and segment appends do not add to it.
    ++m_rebuilds;
}

QImage CurveView::image()
{
    rebuildIfStale();
    return m_image;
}

QImage CurveView::shownImage()
{
    // Painting on this copy detaches it from m_image, so the overlay marks never reach the cached
    // image.
    QImage shown = image();
    if (!m_overlayMarks.empty()) {
        QPainter p(&shown);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // Scales the painter so mark coordinates given in twips land on the image's pixels.
        p.scale(1.0 / kTwipsPerScreenPixel, 1.0 / kTwipsPerScreenPixel);
        RenderMarks(p, m_scene, m_overlayMarks);
    }
    return shown;
}

void CurveView::setZoomMode(bool on)
{
    m_zoomMode = on;
    if (on) {
        setCursor(Qt::CrossCursor);
        hideCursor();
    } else {
        // The band goes with the mode, whether its window takes the zoom or refuses it.
        unsetCursor();
        m_bandVisible = false;
        update();
    }
}

void CurveView::hideCursor()
{
    if (!m_cursorVisible)
        return;
    m_cursorVisible = false;
    update();
}

void CurveView::paintEvent(QPaintEvent *)
{
    rebuildIfStale();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_image);
    p.scale(1.0 / kTwipsPerScreenPixel, 1.0 / kTwipsPerScreenPixel);
    if (!m_overlayMarks.empty())
        RenderMarks(p, m_scene, m_overlayMarks);
    if (m_cursorVisible)
        drawCursor(p);
    if (m_bandVisible)
        drawRubberBand(p);
}

void CurveView::resizeEvent(QResizeEvent *event)
{
    // The image is rebuilt at the next paint; a band in progress is dropped because its corners
    // belong to the old size.
    m_dirty = true;
    m_bandVisible = false;
    QWidget::resizeEvent(event);
}

void CurveView::updateCursor(const QPointF &t, bool press)
{
    const PlotMapping m = mapping();
    // Outside the frame the cursor hides instead of following the mouse.
    if (!m.insideFrame(t.x(), t.y())) {
        hideCursor();
        return;
    }
    m_cursor = t;
    const double x = m.twipsToX(t.x());
    // An xText callback replaces both formats; without one, a press uses xPressFormat and a move
    // uses xMoveFormat.
    m_xText = m_readout.xText ? m_readout.xText(x) : FormatPattern(x, press ? m_readout.xPressFormat : m_readout.xMoveFormat);
    m_valueText = m_readout.valueText ? m_readout.valueText(m.twipsToValue(t.y())) : QString();
    m_cursorVisible = true;
    update();
}

void CurveView::drawCursor(QPainter &p)
{
    const PlotMapping m = mapping();
    const QColor lineColor = palette().color(QPalette::Active, QPalette::Highlight);
    p.setPen(QPen(lineColor, kTwipsPerScreenPixel));
    const double x = m_cursor.x(), y = m_cursor.y();
    p.drawLine(QPointF(m.frameLeft() - m_readout.overhangLeft, y), QPointF(m.width - m.margins.right + m_readout.overhangRight, y));
    p.drawLine(QPointF(x, m.frameTop() - m_readout.overhangTop), QPointF(x, m.height - m.margins.bottom + m_readout.overhangBottom));

    QFont font = this->font();
    // The font size is given in twips: points × 20, so 9 pt gives 180. 180 is also the fallback
    // when the font has no point size.
    font.setPixelSize(int(std::lround(font.pointSizeF() > 0 ? font.pointSizeF() * 20 : 180)));
    p.setFont(font);
    const QFontMetricsF fm(font);
    // The readouts are opaque labels over the picture.
    auto label = [&](double left, double top, const QString &text) {
        if (text.isEmpty())
            return;
        p.fillRect(QRectF(left, top, fm.horizontalAdvance(text), fm.height()), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        DrawTextAt(p, left, top, text);
    };
    const double xw = fm.horizontalAdvance(m_xText);
    // The x readout is centred under the vertical line, just below the line's lower end.
    label(x - xw / 2, m.height - m.margins.bottom + m_readout.overhangBottom, m_xText);
    const double vw = fm.horizontalAdvance(m_valueText);
    // The value readout ends 50 twips left of the frame and is vertically centred on the
    // horizontal line.
    label(m.frameLeft() - vw - 50, y - fm.height() / 2, m_valueText);
}

void CurveView::drawRubberBand(QPainter &p)
{
    QPen pen(Qt::black, kTwipsPerScreenPixel, Qt::DotLine);
    p.setPen(pen);
    // The corners come from the start and moving points, so the outline is right whatever the drag
    // direction.
    const QPointF a(m_band.x1, m_band.y1), b(m_band.x1, m_band.y2), c(m_band.x2, m_band.y2), d(m_band.x2, m_band.y1);
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.drawLine(c, d);
    p.drawLine(d, a);
}

void CurveView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF t = ToTwips(event->position());
    if (m_zoomMode) {
        m_band = {t.x(), t.y(), t.x(), t.y()};
        // A press only records the start corner; the band first shows once the mouse moves.
        m_bandVisible = false;
        return;
    }
    updateCursor(t, true);
}

void CurveView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF t = ToTwips(event->position());
    if (m_zoomMode) {
        m_band.x2 = t.x();
        m_band.y2 = t.y();
        m_bandVisible = true;
        update();
        return;
    }
    updateCursor(t, false);
}

void CurveView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        Q_EMIT contextMenuRequested(event->globalPosition().toPoint());
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_zoomMode) {
        hideCursor();
        return;
    }
    const QPointF t = ToTwips(event->position());
    m_band.x2 = t.x();
    m_band.y2 = t.y();
    // The zoom mode ends before the size check, so a band that is too small also ends it, without
    // zooming.
    setZoomMode(false);
    const PlotMapping m = mapping();
    const ZoomRect r = ClampAndOrder(m_band, m.frameLeft(), m.frameTop(), m.width - m.margins.right, m.height - m.margins.bottom);
    const double minTwips = kMinBandPixels * kTwipsPerScreenPixel;
    // Both sides of the clamped band must reach the least span, or the release does nothing more.
    if (r.x2 - r.x1 < minTwips || r.y2 - r.y1 < minTwips)
        return;
    Q_EMIT zoomRectangle(r);
}

void CurveView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void CurveView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape leaves zoom mode and drops the band; other keys go to QWidget.
        setZoomMode(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace halvex
