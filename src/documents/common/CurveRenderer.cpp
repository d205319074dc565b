#include "documents/common/CurveRenderer.h"

#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "documents/common/AxisLabels.h"
#include "documents/common/CurveScene.h"
#include "documents/common/TextWrap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvex {
namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kWideLine = 30.0; // two screen pixels

// The legend in the right margin, twips: bars and titles measured from the frame's right
// edge, entries from the top.
constexpr double kLegendMargin = 2000; // the margin a legend keeps at least, where there is room
constexpr double kLegendBarLeft = 100;
constexpr double kLegendBarWidth = 300;
constexpr double kLegendBarHeight = 200;
constexpr double kLegendTextLeft = 450;
constexpr double kLegendTextRight = 60; // the gap a title keeps to the picture's edge
constexpr double kLegendTop = 400;
constexpr double kLegendStep = 500;

// One device pixel of a line's width; on the page never less than the least printed line.
double PrintedPixel(const CurveScene &s)
{
    return std::max(s.pixelTwips, kLeastPrintedLineTwips);
}

// Grid, curve and mark lines are one device pixel wide.
double ThinLine(const CurveScene &s)
{
    return s.printed ? PrintedPixel(s) : kTwipsPerScreenPixel;
}

// On the page the frame is as many device pixels wide as a pixel has twips, rounded.
double FrameLine(const CurveScene &s)
{
    return s.printed ? double(RoundHalfEven(s.pixelTwips)) * PrintedPixel(s) : kWideLine;
}

// How far below the frame the x tick and edge values stand.
double BelowFrame(const CurveScene &s, const QFontMetricsF &fm)
{
    return s.printed ? fm.height() / 2 : 50.0;
}

QFont SceneFont(const CurveScene &scene, double points)
{
    QFont font(scene.fontFamily);
    font.setBold(false);
    font.setPixelSize(int(std::lround(points * kTwipsPerPoint)));
    return font;
}

void SetPen(QPainter &p, const QColor &color, double width, Qt::PenStyle style)
{
    QPen pen(color, width, style);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
}

// The segment from point index - 1 to point index, in twips, when both points lie in the
// displayed x range (values beyond the value range sit on its edges). A value that is not a
// finite number has no place on the axis: the series breaks there.
bool SegmentLine(const PlotMapping &m, const CurveSeries &series, int index, QLineF &line)
{
    if (index < 1 || index >= series.count())
        return false;
    const double x0 = series.x[size_t(index - 1)], x1 = series.x[size_t(index)];
    const double y0 = series.y[size_t(index - 1)], y1 = series.y[size_t(index)];
    auto inRange = [&](double x) { return x >= m.xStart && x <= m.xEnd; };
    if (!inRange(x0) || !inRange(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return false;
    line = QLineF(m.xToTwips(x0), m.valueToTwips(y0), m.xToTwips(x1), m.valueToTwips(y1));
    return true;
}

// The rectangle of a text drawn by DrawTextAt without rotation.
QRectF TextRect(double x, double y, const QString &text, const QFontMetricsF &fm)
{
    return QRectF(x, y, fm.horizontalAdvance(text), fm.height());
}

// `value` moved into [low, high]; `low` when the range is empty.
double Clamped(double value, double low, double high) { return std::max(low, std::min(value, high)); }

// The gap a text moved inside the picture keeps to its edge, twips.
constexpr double kEdgeGap = 60;

// Tick labels are collected in `labels`, so that an edge value can keep clear of them. A plot
// too short or narrow for a label at every tick labels every 2nd, 5th, 10th… one instead.
void DrawValueGrid(QPainter &p, const CurveScene &s, const QFontMetricsF &fm, std::vector<QRectF> &labels)
{
    const CurveAxis &axis = s.valueAxis;
    const PlotMapping &m = s.mapping;
    const double bottom = m.valueBottom, top = m.valueTop;
    const TickSet ticks = EnumerateTicks(*axis.ladder, bottom, top, axis.unitCompare);
    const double left = m.frameLeft(), right = m.frameRight(), frameTop = m.frameTop(), frameBottom = m.frameBottom();
    const double th = fm.height();
    const double stepLength = ticks.value(ticks.stepUnits) / (top - bottom) * (frameBottom - frameTop);
    const std::vector<int64_t> labelled = LabelledTicks(ticks, stepLength, th);
    for (int64_t c : ticks.ticks) {
        const double v = ticks.value(c);
        const double y = double(float(frameBottom - (v - bottom) / (top - bottom) * (frameBottom - frameTop)));
        SetPen(p, s.scaleColor, ThinLine(s), c == 0 ? Qt::SolidLine : Qt::DotLine);
        p.drawLine(QPointF(left, y), QPointF(right, y));
        const QString text = c == 0 ? QStringLiteral("0") : FormatPattern(v, axis.tickFormat);
        if (frameTop + th < y && y < frameBottom - th && std::binary_search(labelled.begin(), labelled.end(), c)) {
            const double tw = fm.horizontalAdvance(text), x = TextLeftInside(left - tw - 50, tw, m.width);
            DrawTextAt(p, x, y - th / 2, text);
            labels.push_back(TextRect(x, y - th / 2, text, fm));
        }
    }
}

// The lines and labels of the horizontal axis as LayOutAxisLabels lays them out in this font.
AxisLabels XAxisLabels(const CurveScene &s, const QFontMetricsF &fm)
{
    const PlotMapping &m = s.mapping;
    if (!s.xAxis.ladder)
        return {};
    return LayOutAxisLabels(*s.xAxis.ladder, m.xStart, m.xEnd, m.frameRight() - m.frameLeft(), s.xAxis.tickFormat,
                            [&fm](const QString &text) { return fm.horizontalAdvance(text); });
}

void DrawXGrid(QPainter &p, const CurveScene &s, const QFontMetricsF &fm, const AxisLabels &xLabels,
               std::vector<QRectF> &labels)
{
    const PlotMapping &m = s.mapping;
    const TickSet &ticks = xLabels.ticks;
    if (ticks.topUnits <= ticks.bottomUnits)
        return;
    const double left = m.frameLeft(), right = m.frameRight();
    SetPen(p, s.scaleColor, ThinLine(s), Qt::DotLine);
    for (int64_t c : ticks.ticks) {
        const double x = double(float(double(c - ticks.bottomUnits) / double(ticks.topUnits - ticks.bottomUnits) * (right - left) + left));
        p.drawLine(QPointF(x, m.frameTop()), QPointF(x, m.frameBottom()));
        if (!std::binary_search(xLabels.labelled.begin(), xLabels.labelled.end(), c))
            continue;
        const QString label = AxisNumber(ticks.value(c), xLabels.exponent, s.xAxis.tickFormat);
        const double tw = fm.horizontalAdvance(label);
        DrawTextAt(p, x - tw / 2, m.frameBottom() + BelowFrame(s, fm), label);
        labels.push_back(TextRect(x - tw / 2, m.frameBottom() + BelowFrame(s, fm), label, fm));
    }
}

// An edge value that would touch a tick label or the other edge value of its axis (closer than
// a quarter of a text height, or than the width of a "0" beside it) is left out: the value
// already written tells the scale there. The low values come first; each lies whole inside the
// picture. The times or wavelengths take the form of the axis's tick labels.
void DrawEdgeValues(QPainter &p, const CurveScene &s, const QFontMetricsF &fm, const std::vector<QRectF> &tickLabels,
                    bool xExponent)
{
    const PlotMapping &m = s.mapping;
    const double gapX = fm.horizontalAdvance(QStringLiteral("0")), gapY = fm.height() / 4;
    const auto drawClear = [&](double at, double y, const QString &text, std::vector<QRectF> &labels) {
        const double x = TextLeftInside(at, fm.horizontalAdvance(text), m.width);
        const QRectF room = TextRect(x, y, text, fm).adjusted(-gapX, -gapY, gapX, gapY);
        for (const QRectF &label : labels)
            if (room.intersects(label))
                return;
        DrawTextAt(p, x, y, text);
        labels.push_back(TextRect(x, y, text, fm));
    };
    const double h = double(RoundHalfEven(fm.height()) / 2);
    const QString top = FormatFinitePattern(s.valueAxis.edgeHigh, s.valueAxis.edgeFormat);
    const QString bottom = FormatFinitePattern(s.valueAxis.edgeLow, s.valueAxis.edgeFormat);
    std::vector<QRectF> valueLabels = tickLabels;
    drawClear(m.frameLeft() - fm.horizontalAdvance(bottom) - 50, m.frameBottom() - h, bottom, valueLabels);
    drawClear(m.frameLeft() - fm.horizontalAdvance(top) - 50, m.frameTop() - h, top, valueLabels);
    const QString start = AxisNumber(s.xAxis.edgeLow, xExponent, s.xAxis.edgeFormat);
    const QString end = AxisNumber(s.xAxis.edgeHigh, xExponent, s.xAxis.edgeFormat);
    const double below = m.frameBottom() + BelowFrame(s, fm);
    std::vector<QRectF> xLabels = tickLabels;
    drawClear(m.frameLeft() - double(RoundHalfEven(fm.horizontalAdvance(start)) / 2), below, start, xLabels);
    drawClear(m.frameRight() - double(RoundHalfEven(fm.horizontalAdvance(end)) / 2), below, end, xLabels);
}

// `font` made smaller, down to 7 points, so that a text `natural` twips wide in it takes no
// more than `room`; as it is when the text fits.
QFont ShrunkToFit(const CurveScene &s, QFont font, double natural, double room)
{
    if (natural > room && natural > 0)
        font.setPixelSize(std::max(SceneFont(s, 7).pixelSize(), int(font.pixelSize() * room / natural)));
    return font;
}

// A title in `font` placed at `start` along its reading direction (rightwards, or upwards from
// `start` when vertical) on the stretch from `from` to `to` twips of the picture that way:
// moved in where it would reach past an end, drawn smaller (down to 7 points) where it is
// longer than the stretch, and only then ended with an ellipsis. A printed title stands where
// it is placed.
void DrawTitleInside(QPainter &p, const CurveScene &s, const QFont &font, const QString &text, double start,
                     double across, double from, double to, bool vertical)
{
    if (s.printed) { // the page's picture has room for its titles
        p.setFont(font);
        DrawTextAt(p, vertical ? across : start, vertical ? start : across, text, vertical ? 90 : 0);
        return;
    }
    const double room = std::max(0.0, to - from - 2 * kEdgeGap);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    p.setFont(ShrunkToFit(s, font, natural, room));
    const QFontMetricsF fm(p.font());
    const QString shown = fm.elidedText(text, Qt::ElideRight, room);
    const double w = fm.horizontalAdvance(shown);
    // Where the natural title would start, moved by its shrinking, then kept inside.
    const double centred = vertical ? start - (natural - w) / 2 : start + (natural - w) / 2;
    if (vertical) // its top side never left of the picture's edge
        DrawTextAt(p, std::max(0.0, across), Clamped(centred, from + kEdgeGap + w, to - kEdgeGap), shown, 90);
    else
        DrawTextAt(p, Clamped(centred, from + kEdgeGap, to - kEdgeGap - w), across, shown);
}

// The printed horizontal title stands 20 twips below the line that follows the end value.
// Each title is kept whole inside the picture; the vertical one between the caption and the
// horizontal title.
void DrawTitles(QPainter &p, const CurveScene &s, const QFontMetricsF &valueMetrics)
{
    const PlotMapping &m = s.mapping;
    const QFont titleFont = SceneFont(s, 12);
    const QFontMetricsF fm(titleFont);
    const double left = m.frameLeft(), right = m.frameRight(), top = m.frameTop(), bottom = m.frameBottom();
    const double titleY = s.printed ? bottom + 1.5 * valueMetrics.height() + 20 : bottom + fm.height() + 20;
    // A legend's margin is the legend's alone.
    const double titleEnd = s.legendSetsMargin ? right : m.width;
    DrawTitleInside(p, s, titleFont, s.xTitle, left + (right - left) / 2 - fm.horizontalAdvance(s.xTitle) / 2, titleY,
                    0, titleEnd, false);
    double belowCaption = 0;
    if (!s.caption.isEmpty()) {
        // Halves taken towards zero on whole twips, one and a half text heights above the frame.
        const double half = std::trunc(std::trunc(right - left) / 2) - std::trunc(fm.horizontalAdvance(s.caption) / 2);
        const double captionY = top - 1.5 * fm.height();
        DrawTitleInside(p, s, titleFont, s.caption, left + half, captionY, 0, m.width, false);
        belowCaption = captionY + fm.height();
    }
    const double x = left - 8 * fm.horizontalAdvance(QStringLiteral("0"));
    const double y = top + (bottom - top) / 2 + fm.horizontalAdvance(s.valueTitle) / 2;
    DrawTitleInside(p, s, titleFont, s.valueTitle, y, x, belowCaption, std::max(titleY, bottom), true);
}

// A legend title beside its bar, within `room` twips: smaller (down to 7 points) where it is
// longer, then on as many lines as an entry's height holds, broken between words (after a
// blank or a hyphen); only where the words need more lines than that it breaks between
// characters with as much on each line as fits, and the last line ends with an ellipsis only
// when even that is too short.
void DrawLegendTitle(QPainter &p, const CurveScene &s, const QString &title, double x, double top, double room)
{
    if (room <= 0)
        return;
    const QFont natural = SceneFont(s, 10);
    p.setFont(ShrunkToFit(s, natural, QFontMetricsF(natural).horizontalAdvance(title), room));
    const QFontMetricsF fm(p.font());
    const TextWidth width = [&fm](const QString &text) { return fm.horizontalAdvance(text); };
    const qsizetype most = std::max<qsizetype>(2, qsizetype(kLegendStep / fm.height()));
    QStringList lines = WrapText(title, room, width);
    if (lines.size() > most)
        lines = JoinParts({{QString(), title}}, room, width);
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < most && i + 1 < lines.size(); ++i) {
        DrawTextAt(p, x, top + double(i) * fm.height(), lines.at(i));
        const qsizetype found = title.indexOf(lines.at(i), at);
        at = found < 0 ? at : found + lines.at(i).size();
        while (at < title.size() && title.at(at) == QLatin1Char(' '))
            ++at;
    }
    const qsizetype shown = std::min(most, lines.size()) - 1;
    DrawTextAt(p, x, top + double(shown) * fm.height(), fm.elidedText(title.mid(at), Qt::ElideRight, room));
}

// The right margin of a legend on a picture `width` twips wide: 2000 twips, or as much more as
// shows the longest title whole, but never more than half the width right of the left margin,
// so that a narrow picture keeps a plot; where that half is too narrow for the longest word of
// a title at 7 points, as much as that word needs, up to two thirds of that width.
double LegendMargin(const CurveScene &s, double width)
{
    const QFontMetricsF fm(SceneFont(s, 10)), least(SceneFont(s, 7));
    double widest = 0, widestWord = 0;
    for (const CurveLegendEntry &entry : s.legend) {
        widest = std::max(widest, fm.horizontalAdvance(entry.title));
        for (const TextPart &part : WrapParts(entry.title))
            widestWord = std::max(widestWord, least.horizontalAdvance(part.text));
    }
    const double wanted = std::max(kLegendMargin, kLegendTextLeft + widest + kLegendTextRight);
    const double plotAndLegend = width - s.mapping.margins.left;
    const double words = std::min(kLegendTextLeft + widestWord + kLegendTextRight, plotAndLegend * 2 / 3);
    return std::max(0.0, std::min(wanted, std::max(plotAndLegend / 2, words)));
}

} // namespace

CurveSeries CurveSeries::Copy(const double *x, const double *y, int count, const QColor &color)
{
    CurveSeries series;
    if (count > 0 && x && y) {
        series.x.assign(x, x + count);
        series.y.assign(y, y + count);
    }
    series.color = color;
    return series;
}

void DrawTextAt(QPainter &painter, double x, double y, const QString &text, int rotation)
{
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return;
    const QFontMetricsF fm(painter.font());
    painter.save();
    painter.translate(x, y);
    painter.rotate(-rotation);
    painter.drawText(QPointF(0, fm.ascent()), text);
    painter.restore();
}

double TextLeftInside(double x, double w, double pictureWidth)
{
    return Clamped(x, kEdgeGap, pictureWidth - kEdgeGap - w);
}

void RenderCurveFrame(QPainter &p, const CurveScene &s)
{
    const PlotMapping &m = s.mapping;
    if (!s.printed)
        p.fillRect(QRectF(0, 0, m.width, m.height), s.background);
    if (!FrameFits(s)) {
        p.setFont(SceneFont(s, 11));
        p.setPen(QColor(255, 0, 0));
        DrawTextAt(p, 100, m.height / 2, QStringLiteral("Error!."));
        return;
    }
    p.setFont(SceneFont(s, 10));
    const QFontMetricsF fm(p.font());
    SetPen(p, s.scaleColor, FrameLine(s), Qt::SolidLine);
    p.setBrush(Qt::NoBrush);
    const QPointF tl(m.frameLeft(), m.frameTop()), tr(m.frameRight(), m.frameTop());
    const QPointF br(m.frameRight(), m.frameBottom()), bl(m.frameLeft(), m.frameBottom());
    p.drawLine(tl, tr);
    p.drawLine(tr, br);
    p.drawLine(br, bl);
    p.drawLine(bl, tl);
    std::vector<QRectF> tickLabels;
    const AxisLabels xLabels = XAxisLabels(s, fm);
    if (s.grid) {
        if (s.valueAxis.ladder)
            DrawValueGrid(p, s, fm, tickLabels);
        DrawXGrid(p, s, fm, xLabels, tickLabels);
    }
    p.setPen(s.scaleColor);
    DrawEdgeValues(p, s, fm, tickLabels, xLabels.exponent);
    DrawTitles(p, s, fm);
}

bool FrameFits(const CurveScene &s)
{
    const PlotMapping &m = s.mapping;
    return s.printed || (m.width >= s.minFrameWidth && m.height >= s.minFrameHeight);
}

// A picture that shows "Error!." in place of its frame draws nothing else.
bool CurvesFit(const CurveScene &s)
{
    const PlotMapping &m = s.mapping;
    const bool wide = m.width >= s.minCurveWidth, high = m.height >= s.minCurveHeight;
    return s.printed || (FrameFits(s) && (wide || high));
}

// Each segment is a line of its own, so that a segment appended later to a growing curve
// comes out exactly as in a full redraw.
void RenderCurves(QPainter &p, const CurveScene &s)
{
    if (!CurvesFit(s) || !s.mapping.xUsable() || !s.mapping.valueUsable())
        return;
    for (const CurveSeries &series : s.series) {
        SetPen(p, series.color, ThinLine(s), Qt::SolidLine);
        QLineF line;
        for (int i = 1; i < series.count(); ++i) {
            if (SegmentLine(s.mapping, series, i, line))
                p.drawLine(line);
        }
    }
}

void RenderCurveSegment(QPainter &p, const CurveScene &s, int seriesIndex, int index)
{
    if (seriesIndex < 0 || size_t(seriesIndex) >= s.series.size() || !CurvesFit(s))
        return;
    if (!s.mapping.xUsable() || !s.mapping.valueUsable())
        return;
    const CurveSeries &series = s.series[size_t(seriesIndex)];
    QLineF line;
    if (!SegmentLine(s.mapping, series, index, line))
        return;
    SetPen(p, series.color, ThinLine(s), Qt::SolidLine);
    p.drawLine(line);
}

void RenderLegend(QPainter &p, const CurveScene &s)
{
    if (s.legend.empty() || !CurvesFit(s))
        return;
    const double margin = s.mapping.margins.right;
    const double left = s.mapping.width - margin;
    const double barWidth = Clamped(margin - kLegendBarLeft - kLegendTextRight, 0, kLegendBarWidth);
    for (const CurveLegendEntry &entry : s.legend) {
        const double top = kLegendTop + kLegendStep * entry.slot;
        p.fillRect(QRectF(left + kLegendBarLeft, top, barWidth, kLegendBarHeight), entry.color);
        p.setPen(s.scaleColor);
        DrawLegendTitle(p, s, entry.title, left + kLegendTextLeft, top, margin - kLegendTextLeft - kLegendTextRight);
    }
}

PlotMapping SizedMapping(const CurveScene &s, double width, double height)
{
    PlotMapping m = s.mapping;
    m.width = width;
    m.height = height;
    if (s.legendSetsMargin)
        m.margins.right = LegendMargin(s, width);
    return m;
}

void RenderMarks(QPainter &p, const CurveScene &s, const std::vector<CurveMark> &marks)
{
    const PlotMapping &m = s.mapping;
    if (!CurvesFit(s) || !m.xUsable() || !m.valueUsable() || marks.empty())
        return;
    p.setFont(SceneFont(s, 8));
    const QFontMetricsF fm(p.font());
    for (const CurveMark &mark : marks) {
        if (!std::isfinite(mark.x) || !std::isfinite(mark.value))
            continue; // no place to put it
        const double x = m.xToTwips(mark.x);
        const double y = m.valueToTwips(mark.value);
        p.setPen(mark.color);
        // Each label is moved, where needed, to lie whole inside the frame.
        const double h = fm.height(), w = fm.horizontalAdvance(mark.text);
        const double left = m.frameLeft(), right = m.frameRight(), top = m.frameTop(), bottom = m.frameBottom();
        if (!mark.detail) {
            DrawTextAt(p, Clamped(x - w / 2, left, right - w),
                       Clamped(mark.above ? y - h - h / 3 : y + h / 3, top, bottom - h), mark.text);
        } else if (mark.above) { // reads upwards from its anchor
            DrawTextAt(p, Clamped(x - h / 2, left, right - h), Clamped(y - h / 3, top + w, bottom), mark.text, 90);
        } else { // reads downwards from its anchor
            DrawTextAt(p, Clamped(x + h / 2, left + h, right), Clamped(y + h / 3, top, bottom - w), mark.text, 270);
        }
    }
}

void RenderCurveScene(QPainter &painter, const CurveScene &scene)
{
    painter.save();
    RenderCurveFrame(painter, scene);
    RenderCurves(painter, scene);
    RenderLegend(painter, scene);
    RenderMarks(painter, scene, scene.marks);
    painter.restore();
}

} // namespace halvex
