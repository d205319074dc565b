#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QStringList>
#include <QTextItem>
#include <QTransform>

namespace halvex::test {

// A paint device that keeps the lines drawn on it with their colours, the filled rectangles, and
// every text with its colour, the box its font covers, the box its glyphs cover and the clip it
// was drawn in, all in the device's coordinates (the painter's transform, rotation included; a
// picture played onto it: those of the page).
class PaintRecorder final : public QPaintDevice {
public:
    struct Text {
        QPointF at; // baseline start
        QString text;
        QColor color;
        QRectF box;  // from the font's ascent to its descent
        QRectF ink;  // what its glyphs cover
        QRectF clip; // the bounds of the clip it was drawn in; null without one
    };
    QList<QLineF> lines;
    QList<QColor> lineColors;
    QList<QRectF> rects;
    QList<Text> texts;

    PaintRecorder() : m_engine(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

    QStringList textsOnly() const
    {
        QStringList out;
        for (const Text &t : texts)
            out << t.text;
        return out;
    }
    int count(const QString &text) const { return int(textsOnly().count(text)); }
    QList<QLineF> linesIn(const QColor &color) const
    {
        QList<QLineF> out;
        for (int i = 0; i < lines.size(); ++i)
            if (lineColors[i] == color)
                out << lines[i];
        return out;
    }

    // The first two texts whose ink overlaps by more than `tolerance` each way, as "a / b";
    // empty when none do.
    QString firstOverlap(double tolerance) const
    {
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].ink.intersected(texts[j].ink);
                if (both.width() > tolerance && both.height() > tolerance)
                    return texts[i].text + QStringLiteral(" / ") + texts[j].text;
            }
        return {};
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth: return 32;
        default: return 1;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(PaintRecorder *d) : QPaintEngine(AllFeatures), m_d(d) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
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
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
            m_d->texts.append({m_t.map(p), item.text(), m_pen.color(), m_t.mapRect(box), m_t.mapRect(ink), m_clip});
        }
        void drawRects(const QRectF *rects, int n) override
        {
            for (int i = 0; i < n; ++i)
                m_d->rects << m_t.mapRect(rects[i]);
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // A played picture gives its lines as polylines of two points.
        void drawPolygon(const QPointF *points, int n, PolygonDrawMode mode) override
        {
            if (mode != PolylineMode)
                return;
            for (int i = 1; i < n; ++i) {
                m_d->lines << m_t.map(QLineF(points[i - 1], points[i]));
                m_d->lineColors << m_pen.color();
            }
        }
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return User; }

    private:
        PaintRecorder *m_d;
        QPen m_pen;
        QTransform m_t;
        QRectF m_clip;
    };
    Engine m_engine;
};

} // namespace halvex::test
