/*
 * Draws a calibration plot of concentration against absorbance on a QPainter whose units are
 * twips, and works out how large such a picture must be. A caller builds a QuaCurvePicture on a
 * painter and a size, then calls DrawCurveAxes first, because it fills the whole picture with the
 * background, and DrawStandards, DrawCurve and DrawEquation after it. The static LeastWholeSize
 * and EquationRowsBelow measure with the same fonts, equation pieces and row breaking that the
 * drawing uses, so the sizes they give match what is drawn. Plot positions come from x and y,
 * which map the document's axis limits onto the frame.
 */
#include "documents/quantitation/QuaCurvePicture.h"

#include "app/NumberText.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/PlotMapping.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaNumberText.h"
#include "resources/StringTable.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvex {
namespace {

constexpr double kTwipsPerPoint = 20.0;
// Top-left corner of the plot frame. With 300 kept at the right and 1000 below, the plot is 1500
// narrower and 1300 lower than the picture.
constexpr double kLeft = 1200, kTop = 300;
const QColor kRed(255, 0, 0);

// Rounds through RoundHalfEven so that text widths and positions add up as whole twips, both when
// measuring and when drawing.
double Whole(double v)
{
    return double(RoundHalfEven(v));
}

// Clamps v to lo..hi. A NaN fails both comparisons and comes back unchanged, so DrawCurve checks
// for it itself.
double Limit(double v, double lo, double hi)
{
    return v > hi ? hi : v < lo ? lo : v;
}

// Where the equation starts, and the least room kept between two texts and at the edges.
constexpr double kEquationX = 600, kTextGap = 100;

// A piece of the equation: its text, and whether it is raised as an exponent.
struct EquationPiece {
    QString text;
    bool exponent;
};

// The equation of a fitting method as it is drawn from left to right; none for a value
// outside 0 to 3.
std::vector<EquationPiece> EquationPieces(const QuaPictureStyle &style, const QuaEquation &e)
{
    std::vector<EquationPiece> pieces;
    // A method outside 0 to 3 yields no pieces, so LeastWholeSize adds no room for an equation.
    if (e.fittingLine < 0 || e.fittingLine > 3)
        return pieces;
    const auto piece = [&pieces](const QString &text, bool exponent = false) { pieces.push_back({text, exponent}); };
    const auto coefficient = [&](double c, bool first) {
        // Every coefficient but the first gets a '+' piece of its own when it is above -0.00005;
        // lower ones get none. Keeping '+' as a separate piece lets EquationRows break before it.
        if (!first && c > -0.00005)
            piece(QStringLiteral("+"));
        piece(QLatin1Char('(') + Get5BitString(c, style.absFormat) + QLatin1Char(')'));
    };
    const QString xa = QStringLiteral("xA");
    // Method 2, for example, gives 'Conc.=', '(k2)', 'xA' and a raised '2', then a '+' if k1 is
    // above -0.00005, '(k1)' and 'xA', then the same for k0 without 'xA', and no r.
    piece(QStringLiteral("Conc.="));
    if (e.fittingLine == 3) {
        coefficient(e.k3, true);
        piece(xa);
        piece(QStringLiteral("3"), true);
    }
    if (e.fittingLine >= 2) {
        coefficient(e.k2, e.fittingLine == 2);
        piece(xa);
        piece(QStringLiteral("2"), true);
    }
    coefficient(e.k1, e.fittingLine <= 1);
    piece(xa);
    if (e.fittingLine >= 1)
        coefficient(e.k0, false);
    // Only methods 0 and 1 show r. Its two leading blanks set it apart from the terms, and they
    // are trimmed when r starts a row.
    if (e.fittingLine <= 1)
        piece(QStringLiteral("  r = ") + FormatPattern(e.r, style.rFormat));
    return pieces;
}

// The equation's pieces in rows no wider than `room` twips: broken before a sign, before a
// coefficient that follows no sign and before r, never after "Conc.=" nor before an exponent.
// A row's first piece loses its leading blanks.
std::vector<std::vector<EquationPiece>> EquationRows(const std::vector<EquationPiece> &pieces, const QFontMetricsF &normal,
                                                     const QFontMetricsF &raised, double room)
{
    // Widths are rounded exactly as DrawEquation advances its position, so a row measured here is
    // drawn just as wide.
    const auto width = [&](const EquationPiece &piece) {
        return Whole((piece.exponent ? raised : normal).horizontalAdvance(piece.text));
    };
    std::vector<std::vector<EquationPiece>> rows;
    double rowWidth = 0;
    for (size_t i = 0; i < pieces.size();) {
        // A term: this piece and those that may not start a row.
        size_t end = i + 1;
        while (end < pieces.size()) {
            const EquationPiece &next = pieces[end];
            const bool sign = next.text == QLatin1String("+");
            const bool coefficient = next.text.startsWith(QLatin1Char('(')) && pieces[end - 1].text != QLatin1String("+");
            // The end > 1 test keeps the first coefficient with 'Conc.='. 'xA' and the exponents
            // never match, so they stay in their term, and a coefficient right after '+' stays
            // with that sign.
            if (end > 1 && (sign || coefficient || next.text.trimmed().startsWith(QLatin1Char('r'))))
                break;
            ++end;
        }
        std::vector<EquationPiece> term(pieces.begin() + qsizetype(i), pieces.begin() + qsizetype(end));
        double termWidth = 0;
        for (const EquationPiece &piece : term)
            termWidth += width(piece);
        // A term opens a new row when it would overflow the current one. A term wider than room
        // still takes a row alone and is never split, so with room 0, as LeastWholeSize passes,
        // every term gets its own row. Example: room 3000 and terms 2000, 800 and 900 wide give
        // rows of 2800 and 900.
        if (rows.empty() || (rowWidth + termWidth > room && !rows.back().empty())) {
            rows.emplace_back();
            rowWidth = 0;
            // The trimmed term is measured again so that rowWidth matches what is drawn.
            term.front().text = term.front().text.trimmed();
            termWidth = 0;
            for (const EquationPiece &piece : term)
                termWidth += width(piece);
        }
        rows.back().insert(rows.back().end(), term.begin(), term.end());
        rowWidth += termWidth;
        i = end;
    }
    return rows;
}

// Rows of the equation lie this many heights of its text apart.
constexpr double kEquationRowStep = 1.25;

} // namespace

// Keeps a reference to the painter, which must outlive this object, and its own copy of the style.
QuaCurvePicture::QuaCurvePicture(QPainter &painter, double widthTwips, double heightTwips, const QuaPictureStyle &style)
    : m_p(painter), m_w(widthTwips), m_h(heightTwips), m_style(style)
{
}

QFont QuaCurvePicture::PictureFont(const QuaPictureStyle &style, double points, bool bold)
{
    QFont f(style.fontFamily);
    f.setBold(bold);
    // Pixel size equals twips on this painter: 12 points becomes 240 twips high.
    f.setPixelSize(int(std::lround(points * kTwipsPerPoint)));
    return f;
}

double QuaCurvePicture::inside(double x, const QString &text, const QFontMetricsF &fm) const
{
    return TextLeftInside(x, fm.horizontalAdvance(text), m_w);
}

void QuaCurvePicture::pen(const QColor &color, int width, Qt::PenStyle style)
{
    // The width counts lines of pixelTwips each, so width 2 with the default 15 draws 30 twips
    // wide. Flat caps keep line ends at their end points, and clearing the brush keeps later
    // shapes unfilled.
    QPen p(color, width * m_style.pixelTwips, style);
    p.setCapStyle(Qt::FlatCap);
    m_p.setPen(p);
    m_p.setBrush(Qt::NoBrush);
}

QSizeF QuaCurvePicture::LeastWholeSize(const QuaPictureStyle &style, const QuaDocumentState &doc,
                                       const QuaEquation &equation)
{
    // The same sizes and weights as the drawing methods use: 8-point labels, 12-point titles, and
    // 12 and 8 point bold for the equation.
    const QFontMetricsF label(PictureFont(style, 8, false)), title(PictureFont(style, 12, false));
    const QFontMetricsF normal(PictureFont(style, 12, true)), raised(PictureFont(style, 8, true));
    double equationEnd = 0;
    const std::vector<EquationPiece> pieces = EquationPieces(style, equation);
    // Wrapped at no width, each term stands on a row of its own.
    for (const std::vector<EquationPiece> &row :
         style.wrapEquation ? EquationRows(pieces, normal, raised, 0) : std::vector<std::vector<EquationPiece>>{pieces}) {
        double rowEnd = 0;
        for (const EquationPiece &piece : row)
            rowEnd += Whole((piece.exponent ? raised : normal).horizontalAdvance(piece.text));
        equationEnd = std::max(equationEnd, rowEnd);
    }
    // The equation starts at 600 and keeps 100 free at its end. An empty equation needs no room at
    // all.
    if (equationEnd > 0)
        equationEnd += kEquationX + kTextGap;
    // Under the plot the absorbance labels stand at its ends and in its middle, the title
    // centred below them; the plot is 1500 twips narrower than the picture.
    const double absMin = label.horizontalAdvance(FormatPattern(doc.AxisAbsMin, style.absFormat));
    const double absMid = label.horizontalAdvance(FormatPattern(AxisValue(doc.AxisAbsMin, doc.AxisAbsMax, 5, 1000), style.absFormat));
    const double absMax = label.horizontalAdvance(FormatPattern(doc.AxisAbsMax, style.absFormat));
    // End labels are centred on the plot's ends and the middle label on its middle. Each half of
    // the plot must therefore hold half an end label, half the middle one and a gap, which doubles
    // to the widest end label plus the middle one plus 200. For labels 400, 400 and 500 wide this
    // gives 1100.
    const double labelsAcross = 2 * (std::max(absMin, absMax) / 2 + absMid / 2 + kTextGap);
    const double plotWidth = std::max(title.horizontalAdvance(ResString(703)) + 2 * kTextGap, labelsAcross);
    // The concentration title runs up beside the plot, centred on it, from 300 twips above the
    // plot to 1000 below; a low plot labels its top, middle and bottom.
    const QString up = ResString(1043) + QLatin1Char('(') + doc.QUA_ConcUnit + QLatin1Char(')');
    // When the title's length plus 800 fits the height, the centred title overhangs the plot by at
    // most 250 at each end. The second term gives the plot room for two label heights and two
    // gaps.
    const double height = std::max(title.horizontalAdvance(up) + 700 + kTextGap, 1300 + 2 * (label.height() + kTextGap));
    return {std::max(equationEnd, plotWidth + 1500), height};
}

double QuaCurvePicture::EquationRowsBelow(const QuaPictureStyle &style, const QuaEquation &equation, double width)
{
    if (!style.wrapEquation)
        return 0;
    const QFontMetricsF normal(PictureFont(style, 12, true)), raised(PictureFont(style, 8, true));
    // Breaks with the same room as DrawEquation: the width less the 600 start and the 100 end gap.
    const size_t rows = EquationRows(EquationPieces(style, equation), normal, raised, width - kEquationX - kTextGap).size();
    // Only rows after the first add height. Example: 3 rows of text 280 high add 2 × 350 = 700.
    return rows > 1 ? double(rows - 1) * Whole(kEquationRowStep * normal.height()) : 0.0;
}

double QuaCurvePicture::x(const QuaDocumentState &doc, double absorbance) const
{
    // Maps the absorbance axis onto the plot's width, starting from the frame's left edge at 1200.
    return PlaceOnSpan(absorbance, doc.AxisAbsMin, doc.AxisAbsMax, m_w - 1500) + kLeft;
}

double QuaCurvePicture::y(const QuaDocumentState &doc, double conc) const
{
    // The concentration limits go max first, unlike in x, so the highest concentration lands at
    // the frame's top (300) and values rise upward on a painter whose y grows downward.
    return PlaceOnSpan(conc, doc.AxisConcMax, doc.AxisConcMin, m_h - 1300) + kTop;
}

bool QuaCurvePicture::fits() const
{
    // The plot's width W − 1500 and height H − 1300 must not be negative.
    return m_w >= 1500 && m_h >= 1300;
}

bool QuaCurvePicture::mappable(const QuaDocumentState &doc) const
{
    if (!fits())
        return false;
    // Zero or non-finite spans or sizes leave no scale to map onto, and then the standards and the
    // curve are not drawn.
    const double absSpan = doc.AxisAbsMax - doc.AxisAbsMin, concSpan = doc.AxisConcMax - doc.AxisConcMin;
    return std::isfinite(absSpan) && std::isfinite(concSpan) && absSpan != 0 && concSpan != 0
           && std::isfinite(m_w) && std::isfinite(m_h);
}

void QuaCurvePicture::DrawCurveAxes(const QuaDocumentState &doc)
{
    // Frame edges rounded to whole twips. DrawCurve rounds its right edge the same way.
    const double right = Whole(m_w - 300), bottom = Whole(m_h - 1000);
    // Filled before anything else, even when the picture is too small, so this must run before the
    // other Draw methods or it would erase them.
    m_p.fillRect(QRectF(0, 0, m_w, m_h), m_style.background);
    if (!fits()) {
        m_p.setFont(font(11, false));
        m_p.setPen(kRed);
        DrawTextAt(m_p, 100, m_h / 2, QStringLiteral("Error!."));
        return;
    }
    pen(m_style.buttonText, 2, Qt::SolidLine);
    m_p.drawLine(QPointF(kLeft, kTop), QPointF(right, kTop));
    m_p.drawLine(QPointF(right, kTop), QPointF(right, bottom));
    m_p.drawLine(QPointF(right, bottom), QPointF(kLeft, bottom));
    m_p.drawLine(QPointF(kLeft, bottom), QPointF(kLeft, kTop));
    // Strides are worked out once so that the grid and the end labels leave out the same labels.
    const LabelStrides strides = labelStrides(doc, kLeft, kTop, right, bottom);
    DrawGrid(doc, kLeft, kTop, right, bottom, strides);
    DrawEndLabels(doc, kLeft, kTop, right, bottom, strides);
    DrawTitles(doc, kLeft, kTop, right, bottom);
    // Leaves a 10-point font and a plain pen on the painter for whatever draws next.
    m_p.setFont(font(10, false));
    m_p.setPen(m_style.buttonText);
}

// Every how many tenths of the plot a label of each axis may stand, so that no two labels
// meet: concentrations one above another, absorbances side by side.
QuaCurvePicture::LabelStrides QuaCurvePicture::labelStrides(const QuaDocumentState &doc, double left, double top,
                                                            double right, double bottom) const
{
    const QFontMetricsF fm(font(8, false));
    double widest = 0;
    for (const double a : {doc.AxisAbsMin, AxisValue(doc.AxisAbsMin, doc.AxisAbsMax, 5, 1000), doc.AxisAbsMax})
        widest = std::max(widest, fm.horizontalAdvance(FormatPattern(a, m_style.absFormat)));
    // A concentration label needs one text height per stride. An absorbance label needs the widest
    // of the three shown values plus the width of one '0' as a gap.
    return {LabelStride((bottom - top) / 10, fm.height()),
            LabelStride((right - left) / 10, widest + fm.horizontalAdvance(QStringLiteral("0")))};
}

// Nine dotted lines each way; concentration labels on every line of a plot taller than 2000
// twips, else on the middle one; the absorbance label on the middle line. A label is left out
// where it would meet the next one.
void QuaCurvePicture::DrawGrid(const QuaDocumentState &doc, double left, double top, double right, double bottom,
                               const LabelStrides &strides)
{
    m_p.setFont(font(8, false));
    const QFontMetricsF fm(m_p.font());
    const bool everyLine = bottom - top > 2000;
    const auto middleLabelled = [](int64_t stride) { return stride > 0 && stride <= 5; };
    for (int i = 1; i <= 9; ++i) {
        // Line i lies i tenths down from the frame's top.
        const double yi = top + (bottom - top) * i / 10;
        // The dotted pen is set again for each line because drawing a label replaces it with a
        // plain one.
        pen(m_style.buttonText, 1, Qt::DotLine);
        m_p.drawLine(QPointF(left, yi), QPointF(right, yi));
        const bool concLabel = everyLine ? strides.conc > 0 && i % strides.conc == 0 : i == 5 && middleLabelled(strides.conc);
        if (concLabel) {
            // The value is 10 − i tenths from AxisConcMin, because lines are counted from the top
            // while concentration rises from the bottom.
            const QString text = FormatPattern(AxisValue(doc.AxisConcMin, doc.AxisConcMax, 10 - i, 100000), QStringLiteral("0.00"));
            m_p.setPen(m_style.buttonText);
            // Right-aligned 100 twips left of the frame and centred on its line.
            DrawTextAt(m_p, inside(left - 100 - fm.horizontalAdvance(text), text, fm), yi - fm.height() / 2, text);
        }
        const double xi = left + (right - left) * i / 10;
        pen(m_style.buttonText, 1, Qt::DotLine);
        m_p.drawLine(QPointF(xi, top), QPointF(xi, bottom));
        if (i == 5 && middleLabelled(strides.abs)) {
            const QString text = FormatPattern(AxisValue(doc.AxisAbsMin, doc.AxisAbsMax, 5, 1000), m_style.absFormat);
            m_p.setPen(m_style.buttonText);
            // Centred under the middle line, 50 below the frame, on the same row where
            // DrawEndLabels puts the end labels.
            DrawTextAt(m_p, inside(xi - fm.horizontalAdvance(text) / 2, text, fm), bottom + 50, text);
        }
    }
}

// The upper limits are left out where they would meet the lower ones.
void QuaCurvePicture::DrawEndLabels(const QuaDocumentState &doc, double left, double top, double right, double bottom,
                                    const LabelStrides &strides)
{
    m_p.setFont(font(8, false));
    m_p.setPen(m_style.buttonText);
    const QFontMetricsF fm(m_p.font());
    // Half the rounded text height, used to centre a label on the frame's top edge. Example: with
    // text 180 high, h0 is 90, and the lowest concentration is drawn at bottom − 130 rather than
    // bottom − 90.
    const double h0 = double(RoundHalfEven(fm.height()) / 2);
    const auto half = [&fm](const QString &t) { return double(RoundHalfEven(fm.horizontalAdvance(t)) / 2); };
    const QString concMax = FormatPattern(doc.AxisConcMax, QStringLiteral("0.00"));
    const QString concMin = FormatPattern(doc.AxisConcMin, QStringLiteral("0.00"));
    const QString absMin = FormatPattern(doc.AxisAbsMin, m_style.absFormat);
    const QString absMax = FormatPattern(doc.AxisAbsMax, m_style.absFormat);
    // A stride of 0 or above 10 means the end labels would meet, so the top label is dropped and
    // the bottom one kept.
    if (strides.conc > 0 && strides.conc <= 10)
        DrawTextAt(m_p, inside(left - 100 - fm.horizontalAdvance(concMax), concMax, fm), top - h0, concMax);
    // The lowest concentration ends above the absorbance labels under the frame's corner.
    DrawTextAt(m_p, inside(left - 100 - fm.horizontalAdvance(concMin), concMin, fm),
               std::min(bottom - h0, bottom + 50 - fm.height()), concMin);
    // The lowest absorbance is always drawn, centred on the frame's left edge. The highest is
    // centred on the right edge only when the stride allows it.
    DrawTextAt(m_p, inside(left - half(absMin), absMin, fm), bottom + 50, absMin);
    if (strides.abs > 0 && strides.abs <= 10)
        DrawTextAt(m_p, inside(right - half(absMax), absMax, fm), bottom + 50, absMax);
}

void QuaCurvePicture::DrawTitles(const QuaDocumentState &doc, double left, double top, double right, double bottom)
{
    m_p.setFont(font(12, false));
    m_p.setPen(kRed);
    const QFontMetricsF fm(m_p.font());
    const QString across = ResString(703);
    // The absorbance title is centred under the plot, one text height plus 20 below the frame,
    // which puts it beneath the tick labels.
    DrawTextAt(m_p, left + (right - left) / 2 - fm.horizontalAdvance(across) / 2, bottom + fm.height() + 20, across);
    const QString up = ResString(1043) + QLatin1Char('(') + doc.QUA_ConcUnit + QLatin1Char(')');
    // The same centring on the plot that LeastWholeSize assumes when it measures the height needed
    // for this title.
    DrawTextAt(m_p, 100, top + (bottom - top) / 2 + fm.horizontalAdvance(up) / 2, up, 90);
}

void QuaCurvePicture::DrawEquation(int32_t fittingLine, double k0, double k1, double k2, double k3, double r)
{
    // An unknown method, or a picture without room for a plot, draws no equation.
    if (fittingLine < 0 || fittingLine > 3 || !fits())
        return;
    const QFont normal = font(12, true), raised = font(8, true);
    const QFontMetricsF normalMetrics(normal);
    const double zeroHeight = normalMetrics.height();
    // The first row lies 2.2 text heights below the frame's bottom, under the absorbance title.
    // Each further row goes 1.25 heights lower and, when wrapping, past H, as EquationRowsBelow
    // reckons.
    double y = Whole(m_h - 1000 + 2.2 * zeroHeight);
    const std::vector<EquationPiece> pieces = EquationPieces(m_style, {fittingLine, k0, k1, k2, k3, r});
    // Wrapping uses the same fonts and room as EquationRowsBelow, so the rows drawn are the rows
    // it counted.
    const std::vector<std::vector<EquationPiece>> rows =
        m_style.wrapEquation ? EquationRows(pieces, normalMetrics, QFontMetricsF(raised), m_w - kEquationX - kTextGap)
                             : std::vector<std::vector<EquationPiece>>{pieces};
    m_p.setPen(m_style.highlight);
    for (const std::vector<EquationPiece> &row : rows) {
        double x = kEquationX;
        // Exponents are drawn a quarter of the text height above their row.
        const double raisedY = y - double(RoundHalfEven(zeroHeight) / 4);
        for (const EquationPiece &piece : row) {
            m_p.setFont(piece.exponent ? raised : normal);
            DrawTextAt(m_p, x, piece.exponent ? raisedY : y, piece.text);
            // Advances by the rounded width, just as EquationRows measures it.
            x += Whole(QFontMetricsF(m_p.font()).horizontalAdvance(piece.text));
        }
        y += Whole(kEquationRowStep * zeroHeight);
    }
}

void QuaCurvePicture::DrawStandards(const QuaDocumentState &doc)
{
    if (!mappable(doc))
        return;
    pen(kRed, 1, Qt::SolidLine);
    // standardsInUse clamps StdCount, so a negative count draws nothing.
    for (int j = 0; j < doc.standardsInUse(); ++j) {
        // Clamped so that a standard outside the axes shows on the frame's edge instead of off the
        // plot.
        const double c = Limit(doc.StdConc[size_t(j)], doc.AxisConcMin, doc.AxisConcMax);
        const double a = Limit(doc.curveAbs(j), doc.AxisAbsMin, doc.AxisAbsMax);
        const double cx = Whole(x(doc, a)), cy = Whole(y(doc, c));
        // The arms reach 45 twips up and left and 60 twips down and right of the rounded point.
        m_p.drawLine(QPointF(cx - 45, cy), QPointF(cx + 60, cy));
        m_p.drawLine(QPointF(cx, cy - 45), QPointF(cx, cy + 60));
    }
}

void QuaCurvePicture::DrawCurve(const QuaDocumentState &doc)
{
    if (!mappable(doc))
        return;
    pen(kRed, 1, Qt::SolidLine);
    const double right = Whole(m_w - 300);
    const double span = doc.AxisAbsMax - doc.AxisAbsMin;
    const auto point = [&](double i) {
        // Turns the twip column i into an absorbance through PlaceOnSpan with the absorbance span.
        const double a = PlaceOnSpan(i, kLeft, right, span);
        const double c = Limit(doc.ConcFromAbs(a), doc.AxisConcMin, doc.AxisConcMax);
        // A NaN concentration passes through Limit unchanged, so it is drawn at AxisConcMin on the
        // frame's bottom instead.
        return QPointF(x(doc, Limit(a, doc.AxisAbsMin, doc.AxisAbsMax)), y(doc, std::isnan(c) ? doc.AxisConcMin : c));
    };
    // Draws one segment per twip column. For W 4000, right is 3700 and 2500 segments are drawn.
    for (double i = kLeft; i <= right - 1; ++i)
        m_p.drawLine(point(i), point(i + 1));
}

} // namespace halvex
