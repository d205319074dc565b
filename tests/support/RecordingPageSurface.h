#pragma once

#include "app/PageSurface.h"

#include <QList>
#include <QPainter>
#include <QPicture>

#include <vector>

// A page surface that records what is printed, with fixed metrics: by default a text is 100
// twips wide per character at 10 points (in proportion to the size) and one line is 12 twips
// per point high.
// Pages are numbered from 0; newPage fails once failNewPage is set.
class RecordingPageSurface final : public halvex::PageSurface {
public:
    struct Text {
        int page;
        double x, y;
        QString text;
        double points;
        bool bold;
        QColor color;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
        int width;
        Qt::PenStyle style;
        QColor color;
    };
    QList<Text> texts;
    QList<Line> lines;
    std::vector<QPicture> pictures; // what paintInTwips drew, in twips
    std::vector<int> picturePages;  // the page of each picture
    int page = 0;
    bool failNewPage = false;
    double width = 11000, height = 15000, pixelTwips = 2.4;
    double charTwipsPerPoint = 10, lineTwipsPerPoint = 12;

    RecordingPageSurface() { m_font.setPointSizeF(10); }

    void setFont(const QFont &f) override { m_font = f; }
    QFont font() const override { return m_font; }
    double textWidth(const QString &t) const override { return charTwipsPerPoint * m_font.pointSizeF() * t.size(); }
    double textHeight(const QString &) const override { return lineTwipsPerPoint * m_font.pointSizeF(); }
    void drawText(double x, double y, const QString &t) override
    {
        texts.append({page, x, y, t, m_font.pointSizeF(), m_font.bold(), ForeColor});
    }
    void drawLine(double x1, double y1, double x2, double y2, const QColor &color) override
    {
        lines.append({page, x1, y1, x2, y2, DrawWidth, DrawStyle, color});
    }
    void paintInTwips(const std::function<void(QPainter &)> &paint) override
    {
        QPicture picture;
        QPainter painter(&picture);
        paint(painter);
        painter.end();
        pictures.push_back(picture);
        picturePages.push_back(page);
    }
    double twipsPerPixelX() const override { return pixelTwips; }
    double pageWidth() const override { return width; }
    double pageHeight() const override { return height; }

    // The first recorded text equal to t (on the page, when one is given), or null.
    const Text *find(const QString &t, int onPage = -1) const
    {
        for (const Text &x : texts)
            if (x.text == t && (onPage < 0 || x.page == onPage))
                return &x;
        return nullptr;
    }

protected:
    bool startPage() override
    {
        if (failNewPage)
            return false;
        ++page;
        return true;
    }

private:
    QFont m_font;
};
