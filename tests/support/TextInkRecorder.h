#pragma once

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QTextItem>
#include <QTransform>

namespace halvex::test {

// A paint device that keeps the ink of every text drawn on it: the text and the box its
// glyphs cover, in the device's coordinates (the painter's transform, rotation included).
class TextInkRecorder final : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF ink;
    };
    QList<Text> texts;

    TextInkRecorder() : m_engine(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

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
        explicit Engine(TextInkRecorder *d) : QPaintEngine(AllFeatures), m_d(d) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &s) override
        {
            if (s.state() & DirtyTransform)
                m_t = s.transform();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
            m_d->texts.append({item.text(), m_t.mapRect(ink)});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        Type type() const override { return User; }

    private:
        TextInkRecorder *m_d;
        QTransform m_t;
    };
    Engine m_engine;
};

} // namespace halvex::test
