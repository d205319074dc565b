#pragma once

#include "documents/common/CurveScene.h"
#include "documents/common/ZoomMath.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace halvex {

// How the cursor readout of a window looks: the x texts on press and on move, the value text,
// and how far the cross-hair reaches past the frame (twips).
struct CursorReadout {
    QString xPressFormat = QStringLiteral("0.0");
    QString xMoveFormat = QStringLiteral(" 0.0");
    std::function<QString(double x)> xText; // when set, it writes the x readout in place of the formats
    std::function<QString(double value)> valueText;
    double overhangLeft = 50, overhangRight = 100, overhangTop = 100, overhangBottom = 50;
};

// A curve picture: the frame, curves, legend and marks live in a backing image (in twips, at
// the screen's device pixel ratio) rebuilt only when the scene or the size changes; a growing
// curve draws each new segment onto it. Overlay marks, the cursor cross-hair, its readouts and
// the rubber band are drawn on top and never exported.
class CurveView : public QWidget {
    Q_OBJECT
public:
    explicit CurveView(QWidget *parent = nullptr);
    CurveView(const CurveView &) = delete;
    CurveView &operator=(const CurveView &) = delete;

    // The scene's size is taken from the widget; everything else from the window. A new scene
    // drops the overlay marks.
    void setScene(const CurveScene &scene);
    [[nodiscard]] const CurveScene &scene() const { return m_scene; }
    // Adds a point to the end of a series of the scene and draws only the segment that ends at
    // it onto the image, as a full redraw would draw it there; nothing for an unknown series.
    void appendPoint(int seriesIndex, double x, double y);
    // Marks drawn over the image at the scene's scale, left out of image() and so of exports.
    void setOverlayMarks(std::vector<CurveMark> marks);
    [[nodiscard]] const std::vector<CurveMark> &overlayMarks() const { return m_overlayMarks; }
    void setReadout(const CursorReadout &readout) { m_readout = readout; }

    // The scene's mapping at the widget's current size.
    [[nodiscard]] PlotMapping mapping() const;
    // The drawn picture without overlays, at the current size (rebuilt first when stale).
    [[nodiscard]] QImage image();
    // The picture as shown: the image with the overlay marks, without cursor and rubber band.
    [[nodiscard]] QImage shownImage();
    [[nodiscard]] int rebuildCount() const { return m_rebuilds; }

    void setZoomMode(bool on);
    [[nodiscard]] bool zoomMode() const { return m_zoomMode; }
    void hideCursor();
    [[nodiscard]] bool cursorVisible() const { return m_cursorVisible; }
    [[nodiscard]] QString cursorXText() const { return m_xText; }
    [[nodiscard]] QString cursorValueText() const { return m_valueText; }
    [[nodiscard]] bool rubberBandVisible() const { return m_bandVisible; }

Q_SIGNALS:
    // A rubber band was released (already clamped to the frame and ordered, in twips) and
    // is large enough; the zoom mode has ended.
    void zoomRectangle(const halvex::ZoomRect &rect);
    void contextMenuRequested(const QPoint &globalPos);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] bool imageCurrent() const;
    void syncSceneSize();
    void rebuildIfStale();
    void updateCursor(const QPointF &twips, bool press);
    void drawCursor(QPainter &p);
    void drawRubberBand(QPainter &p);

    CurveScene m_scene;
    std::vector<CurveMark> m_overlayMarks;
    CursorReadout m_readout;
    QImage m_image;
    bool m_dirty = true;
    int m_rebuilds = 0;
    bool m_zoomMode = false;
    bool m_cursorVisible = false;
    QPointF m_cursor; // twips
    QString m_xText, m_valueText;
    bool m_bandVisible = false;
    ZoomRect m_band; // start and moving corner, twips
};

} // namespace halvex
