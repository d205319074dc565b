#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <cstdint>

class QFontMetricsF;
class QPainter;

namespace halvex {

struct QuaDocumentState;

// Colours, fonts and number formats of the standard-curve picture.
struct QuaPictureStyle {
    QString fontFamily;
    QString absFormat = QStringLiteral("0.000"); // absorbance labels and equation near zero
    QString rFormat = QStringLiteral("0.000000"); // correlation coefficient
    QColor background = Qt::white;
    QColor buttonText = Qt::black; // frame, grid and tick labels
    QColor highlight = Qt::darkBlue; // equation
    double pixelTwips = 15; // a line of width 1
    // The equation breaks between its terms onto further rows below the picture's height where
    // it is wider than the picture (a printed picture keeps room for them); else one row.
    bool wrapEquation = false;
};

// An equation of the picture: the fitting method (0 to 3; another value draws none) and its
// coefficients, with r for the first-order ones.
struct QuaEquation {
    int32_t fittingLine = -1;
    double k0 = 0, k1 = 0, k2 = 0, k3 = 0, r = 0;
};

// The standard-curve picture: absorbance across, concentration up, on a painter whose
// coordinates are twips of a picture W × H twips large. The plot frame runs from (1200, 300)
// to (W − 300, H − 1000).
class QuaCurvePicture {
public:
    // The least picture (twips) whose plot has the room to show a curve and its labels.
    static constexpr double kCurveWidth = 3000, kCurveHeight = 1900;

    QuaCurvePicture(QPainter &painter, double widthTwips, double heightTwips, const QuaPictureStyle &style);

    // The least size (twips) at which every text of the picture of the document, with the
    // equation, stands whole inside it and its labels and titles apart: its texts keep their
    // sizes whatever the picture's.
    // With a wrapping equation only its widest term counts.
    [[nodiscard]] static QSizeF LeastWholeSize(const QuaPictureStyle &style, const QuaDocumentState &doc,
                                               const QuaEquation &equation);
    // The height (twips) the equation's further rows take below a picture `width` twips wide:
    // 0 when it stands on one row or does not wrap.
    [[nodiscard]] static double EquationRowsBelow(const QuaPictureStyle &style, const QuaEquation &equation,
                                                  double width);

    // Clears the picture and draws frame, grid, tick labels and titles for the document's
    // axis limits; a picture too small for a plot shows "Error!." only.
    void DrawCurveAxes(const QuaDocumentState &doc);
    // The equation of a fitting method with its coefficients (and r for the first-order ones)
    // below the plot, on further rows below the picture where the style wraps it.
    void DrawEquation(int32_t fittingLine, double k0, double k1, double k2, double k3, double r);
    void DrawEquation(const QuaEquation &e) { DrawEquation(e.fittingLine, e.k0, e.k1, e.k2, e.k3, e.r); }
    // The standards in use as red crosses, limited to the axes.
    void DrawStandards(const QuaDocumentState &doc);
    // The curve sampled once per twip of plot width, limited to the axes.
    void DrawCurve(const QuaDocumentState &doc);

private:
    [[nodiscard]] double x(const QuaDocumentState &doc, double absorbance) const;
    [[nodiscard]] double y(const QuaDocumentState &doc, double conc) const;
    // Whether the picture is large enough for a plot; else it shows "Error!." and nothing more.
    [[nodiscard]] bool fits() const;
    // Whether the axis spans and the picture size allow mapping values at all.
    [[nodiscard]] bool mappable(const QuaDocumentState &doc) const;
    [[nodiscard]] QFont font(double points, bool bold) const { return PictureFont(m_style, points, bold); }
    // Where a label meant to start at `x` starts so that it lies whole inside the picture.
    [[nodiscard]] double inside(double x, const QString &text, const QFontMetricsF &fm) const;
    [[nodiscard]] static QFont PictureFont(const QuaPictureStyle &style, double points, bool bold);
    void pen(const QColor &color, int width, Qt::PenStyle style);
    struct LabelStrides {
        int64_t conc = 1, abs = 1; // in tenths of the plot; 0: no room for any
    };
    [[nodiscard]] LabelStrides labelStrides(const QuaDocumentState &doc, double left, double top, double right,
                                            double bottom) const;
    void DrawGrid(const QuaDocumentState &doc, double left, double top, double right, double bottom,
                  const LabelStrides &strides);
    void DrawEndLabels(const QuaDocumentState &doc, double left, double top, double right, double bottom,
                       const LabelStrides &strides);
    void DrawTitles(const QuaDocumentState &doc, double left, double top, double right, double bottom);

    QPainter &m_p;
    double m_w, m_h;
    QuaPictureStyle m_style;
};

} // namespace halvex
