/*
 * Records, for tests, what a QPainter draws on this device. QPainter gets the device's own nested
 * Engine. The engine keeps the pen, transform and clip that arrive through updateState. It appends
 * each drawn line (with its pen color), rectangle and text item to the device's public lists,
 * mapped through the transform current at that moment. Texts also keep a box built from the font's
 * ascent and descent, and the bounds of the clip in force. Pixmaps, polygons and paths are
 * accepted but not kept. textsOnly, count and linesIn then read the lists by text or by pen color.
 */
#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextItem>

// A paint device that keeps the lines, filled rectangles and texts drawn on it, in the
// coordinates of the painter that drew on it (a picture played onto it: those of the page).
class RecordingPaintDevice final : public QPaintDevice {
public:
    // One record per drawTextItem call; every position and rectangle in it is already mapped
    // through the transform that held when the text was drawn.
    struct Text {
        QPointF at; // baseline start
        QString text;
        QColor color;
        QRectF box;  // the rectangle the text covers, from its font's ascent to its descent
        QRectF clip; // the bounds of the clip it was drawn in; null without one
    };
    // drawLines appends to lines and lineColors together, so index i of one belongs to index i of
    // the other; linesIn depends on that pairing.
    QList<QLineF> lines;
    QList<QColor> lineColors;
    QList<QRectF> rects;
    QList<Text> texts;

    // The engine is built with a pointer back to this device, and that pointer is where every
    // recorded item goes.
    RecordingPaintDevice() : m_engine(this) {}
    // QPainter asks for the engine through this const method; the const_cast lets it hand out the
    // member engine, whose state and lists then change while painting.
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

    QStringList textsOnly() const
    {
        QStringList out;
        for (const Text &t : texts)
            out << t.text;
        return out;
    }
    // Counts whole-text matches only: a text that merely contains the string is not counted.
    int count(const QString &text) const { return int(textsOnly().count(text)); }
    QList<QLineF> linesIn(const QColor &color) const
    {
        QList<QLineF> out;
        for (int i = 0; i < lines.size(); ++i)
            if (lineColors[i] == color)
                out << lines[i];
        return out;
    }

protected:
    // Reports a very large 100000-pixel square at 96 dpi with a pixel ratio of 1, so coordinates
    // are not scaled by the device; any other metric answers 1.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 100000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // The scaled ratio is the ratio times Qt's fixed scale factor, which keeps it in step with
        // the ratio of 1 above.
        case PdmDevicePixelRatioScaled: return 1 * int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth: return 32;
        default: return 1;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // Declaring every feature tells QPainter that this engine handles pens, transforms and
        // clips itself, so they arrive through updateState.
        explicit Engine(RecordingPaintDevice *d) : QPaintEngine(AllFeatures), m_d(d) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Only the changed parts of the state arrive, so the last pen, transform and clip are kept
        // for later draw calls. The transform is taken before the clip, so a clip that changes in
        // the same call is mapped by the new transform.
        void updateState(const QPaintEngineState &s) override
        {
            if (s.state() & DirtyPen)
                m_pen = s.pen();
            if (s.state() & DirtyTransform)
                m_t = s.transform();
            if (s.state() & DirtyClipPath)
                m_clip = s.clipOperation() == Qt::NoClip ? QRectF() : m_t.map(s.clipPath()).boundingRect();
            if (s.state() & DirtyClipRegion)
                m_clip = s.clipOperation() == Qt::NoClip ? QRectF() : m_t.map(s.clipRegion()).boundingRect();
            // Turning clipping off clears the bounds, so texts drawn afterwards record a null
            // clip.
            if ((s.state() & DirtyClipEnabled) && !s.isClipEnabled())
                m_clip = QRectF();
        }
        void drawLines(const QLineF *lines, int n) override
        {
            for (int i = 0; i < n; ++i) {
                m_d->lines << m_t.map(lines[i]);
                m_d->lineColors << m_pen.color();
            }
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The item's point is its baseline start, so the box runs from the ascent above it to
            // the descent below it. For example, a point of (10, 50) with ascent 8, descent 2 and
            // width 30 gives (10, 42, 30, 10) before mapping.
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            // mapRect returns the axis-aligned bounds of the mapped box, so under a rotation the
            // recorded box is larger than the text itself.
            m_d->texts.append({m_t.map(p), item.text(), m_pen.color(), m_t.mapRect(box), m_clip});
        }
        void drawRects(const QRectF *rects, int n) override
        {
            for (int i = 0; i < n; ++i)
                m_d->rects << m_t.mapRect(rects[i]);
        }
        // These draw calls are ignored: only lines, rectangles and text items reach the lists.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        // User marks this as a custom engine type.
        Type type() const override { return User; }

    private:
        RecordingPaintDevice *m_d;
        QPen m_pen;
        QTransform m_t;
        QRectF m_clip;
    };
    Engine m_engine;
};
