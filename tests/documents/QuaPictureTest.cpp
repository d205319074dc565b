#include "../support/PaintRecorder.h"
#include "documents/quantitation/QuaCurvePicture.h"
#include "documents/quantitation/QuaDocumentState.h"

#include <QPainter>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace halvex {
namespace {

const QColor kRed(255, 0, 0);

QuaPictureStyle Style()
{
    QuaPictureStyle s;
    s.fontFamily = QStringLiteral("DejaVu Sans");
    return s;
}

QuaDocumentState Document()
{
    QuaDocumentState d;
    d.QUA_ConcUnit = QStringLiteral("mg/ml");
    d.QUA_FittingLine = 1;
    d.QUA_Curve_Item = 1;
    return d;
}

struct Drawn {
    test::PaintRecorder device;
    template <typename F>
    explicit Drawn(double w, double h, F draw)
    {
        QPainter p(&device);
        QuaCurvePicture picture(p, w, h, Style());
        draw(picture);
    }
};

TEST(QuaPicture, TooSmallShowsOnlyTheErrorText)
{
    const QuaDocumentState doc = Document();
    const struct {
        double w, h;
        bool error;
    } cases[] = {{1499, 5000, true}, {5000, 1299, true}, {1500, 1300, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.w);
        Drawn d(c.w, c.h, [&](QuaCurvePicture &p) { p.DrawCurveAxes(doc); });
        EXPECT_EQ(d.device.count(QStringLiteral("Error!.")), c.error ? 1 : 0);
        EXPECT_EQ(d.device.lines.isEmpty(), c.error);
    }
}

// A picture that shows "Error!." draws no standard, curve or equation with it.
TEST(QuaPicture, TooSmallDrawsNothingButTheErrorText)
{
    QuaDocumentState doc = Document();
    doc.StdCount = 1;
    doc.StdAbs[0][0] = 1.0;
    doc.StdConc[0] = 5;
    doc.QUA_Sample_K1 = 10;
    const struct {
        double w, h;
        bool error;
    } cases[] = {{1035, 4500, true}, {1499, 5000, true}, {5000, 1299, true}, {1500, 1300, false}, {6000, 5300, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Drawn d(c.w, c.h, [&](QuaCurvePicture &p) {
            p.DrawCurveAxes(doc);
            p.DrawEquation(1, 0, 10, 0, 0, 1);
            p.DrawStandards(doc);
            p.DrawCurve(doc);
        });
        if (c.error) {
            EXPECT_EQ(d.device.textsOnly(), QStringList{QStringLiteral("Error!.")});
            EXPECT_TRUE(d.device.lines.isEmpty());
        } else {
            EXPECT_FALSE(d.device.linesIn(kRed).isEmpty());
            EXPECT_EQ(d.device.count(QStringLiteral("Conc.=")), 1);
        }
    }
}

// Plots taller than 2000 twips label every grid line, others only the limits and the middle.
TEST(QuaPicture, ConcentrationLabelsByPlotHeight)
{
    QuaDocumentState doc = Document();
    doc.AxisConcMax = 6000;
    const struct {
        double h; // B − T = h − 1300
        int labels;
    } cases[] = {{3300, 3}, {3301, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.h);
        Drawn d(6000, c.h, [&](QuaCurvePicture &p) { p.DrawCurveAxes(doc); });
        int concLabels = 0;
        for (const QString &t : d.device.textsOnly())
            concLabels += t.endsWith(QStringLiteral(".00"));
        EXPECT_EQ(concLabels, c.labels);
    }
    Drawn tall(6000, 3301, [&](QuaCurvePicture &p) { p.DrawCurveAxes(doc); });
    for (const char *label : {"5400.00", "4800.00", "3000.00", "600.00", "6000.00", "0.00"})
        EXPECT_EQ(tall.device.count(QLatin1String(label)), 1) << label;
    EXPECT_EQ(tall.device.count(QStringLiteral("1.500")), 1); // the middle of 0 to 3 Abs
    EXPECT_EQ(tall.device.count(QStringLiteral("Conc.(mg/ml)")), 1);
    EXPECT_EQ(tall.device.count(QStringLiteral("Absorbance(Abs)")), 1);
}

// A standard at (1.5 Abs, 5 mg/ml) on 0–3 × 0–10 axes in a 6000 × 5300 picture: x = 1.5 ×
// 4500 / 3 + 1200 = 3450, y = 5 × 4000 / 10 + 300 = 2300; arms 45 left/up and 60 right/down.
// One outside the axes sits on the frame.
TEST(QuaPicture, StandardsAreAsymmetricRedCrossesLimitedToTheFrame)
{
    QuaDocumentState doc = Document();
    doc.StdCount = 2;
    doc.StdAbs[0][0] = 1.5;
    doc.StdConc[0] = 5;
    doc.StdAbs[0][1] = -0.2;
    doc.StdConc[1] = 12;
    Drawn d(6000, 5300, [&](QuaCurvePicture &p) { p.DrawStandards(doc); });
    const QList<QLineF> red = d.device.linesIn(kRed);
    ASSERT_EQ(red.size(), 4);
    EXPECT_EQ(red[0], QLineF(3405, 2300, 3510, 2300));
    EXPECT_EQ(red[1], QLineF(3450, 2255, 3450, 2360));
    EXPECT_EQ(red[2], QLineF(1155, 300, 1260, 300));
    EXPECT_EQ(red[3], QLineF(1200, 255, 1200, 360));
}

TEST(QuaPicture, CurveRunsAlongTheFrameWhereItLeavesThePlot)
{
    QuaDocumentState doc = Document();
    doc.QUA_Sample_K1 = 10;
    doc.QUA_Sample_K0 = -5; // below 0 up to 0.5 Abs, above 10 beyond 1.5 Abs
    Drawn d(6000, 5300, [&](QuaCurvePicture &p) { p.DrawCurve(doc); });
    const QList<QLineF> red = d.device.linesIn(kRed);
    EXPECT_EQ(red.size(), 4500); // R − 1200 segments, R = 5700
    double lowest = 0, highest = 1e9;
    for (const QLineF &l : red) {
        lowest = std::max({lowest, l.y1(), l.y2()});
        highest = std::min({highest, l.y1(), l.y2()});
    }
    EXPECT_EQ(lowest, 4300);  // the frame's bottom
    EXPECT_EQ(highest, 300);  // and its top
}

// Axis limits far beyond what standards give (a file may hold any finite ones): every label lies
// whole inside the picture, the end label "1E+308" under the frame's right corner and a
// concentration longer than the margin beside the frame too, and the standards and the curve
// are drawn on the picture.
TEST(QuaPicture, LabelsOfExtremeLimitsLieWholeInsideThePicture)
{
    struct Case { double absMax, concMax; const char *label; int times; };
    const Case cases[] = {
        {1e308, 1e308, "1E+308", 2}, // at the ends of both axes
        {3.0, 123456789012345.67, "123456789012346.00", 1}, // 15 digits shown
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QuaDocumentState doc = Document();
        doc.AxisAbsMax = c.absMax;
        doc.AxisConcMax = c.concMax;
        doc.StdCount = 2;
        doc.StdAbs[0][0] = c.absMax;
        doc.StdConc[0] = c.concMax / 2;
        doc.StdAbs[0][1] = 1;
        doc.StdConc[1] = 1;
        doc.QUA_Sample_K1 = c.concMax / c.absMax;
        const QRectF picture(0, 0, 6000, 4000);
        Drawn d(picture.width(), picture.height(), [&](QuaCurvePicture &p) {
            p.DrawCurveAxes(doc);
            p.DrawStandards(doc);
            p.DrawCurve(doc);
        });
        EXPECT_EQ(d.device.count(QLatin1String(c.label)), c.times) << d.device.textsOnly().join(", ").toStdString();
        for (const test::PaintRecorder::Text &t : d.device.texts)
            EXPECT_TRUE(picture.contains(t.ink)) << t.text.toStdString() << ": " << t.ink.left() << " .. " << t.ink.right();
        const QList<QLineF> red = d.device.linesIn(kRed);
        EXPECT_EQ(red.size(), 4 + 4500);
        for (const QLineF &l : red)
            EXPECT_TRUE(picture.contains(l.p1()) && picture.contains(l.p2())) << l.x1() << ", " << l.y1();
    }
}

TEST(QuaPicture, EquationPiecesAndSigns)
{
    const struct {
        int method;
        double k0, k1, k2, k3;
        QStringList pieces;
    } cases[] = {
        {1, -0.0123, 2.5, 0, 0, {"Conc.=", "(2.500)", "xA", "(-0.012)", "  r = 0.999812"}},
        {1, 0.0123, 2.5, 0, 0, {"Conc.=", "(2.500)", "xA", "+", "(0.012)", "  r = 0.999812"}},
        {1, -0.00004, 2.5, 0, 0, {"Conc.=", "(2.500)", "xA", "+", "(0.000)", "  r = 0.999812"}},
        {0, 7, 2.5, 0, 0, {"Conc.=", "(2.500)", "xA", "  r = 0.999812"}},
        {2, -0.012, 2.5, 0.1, 0, {"Conc.=", "(0.100)", "xA", "2", "+", "(2.500)", "xA", "(-0.012)"}},
        {3, 0.012, 2.5, 0.1, 0, {"Conc.=", "(0.000)", "xA", "3", "+", "(0.100)", "xA", "2", "+", "(2.500)", "xA", "+", "(0.012)"}},
        {4, 1, 1, 1, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        Drawn d(6000, 5300, [&](QuaCurvePicture &p) { p.DrawEquation(c.method, c.k0, c.k1, c.k2, c.k3, 0.999812); });
        EXPECT_EQ(d.device.textsOnly(), c.pieces);
    }
}

// At the least size it names for its document and equation, the picture's texts all stand
// inside it, its labels and titles apart (the equation keeps its place under the plot); a
// lower picture cuts the concentration title, a narrower one the equation.
TEST(QuaPicture, AtItsLeastWholeSizeNoTextIsCut)
{
    QuaDocumentState doc = Document();
    doc.QUA_ConcUnit = QStringLiteral("mmol/l per 10 ml");
    doc.AxisConcMax = 6000;
    const QuaEquation equations[] = {
        {-1, 0, 0, 0, 0, 0},
        {1, -0.0123, 10.066, 0, 0, 0.999794},
        {3, -1234.5678, 98765.4321, -0.000123, 4567.891, 1},
    };
    for (const QuaEquation &e : equations) {
        SCOPED_TRACE(e.fittingLine);
        const QSizeF least = QuaCurvePicture::LeastWholeSize(Style(), doc, e);
        const auto texts = [&](QSizeF size) {
            Drawn d(size.width(), size.height(), [&](QuaCurvePicture &p) {
                p.DrawCurveAxes(doc);
                p.DrawEquation(e);
            });
            return d.device.texts;
        };
        const QRectF picture(QPointF(0, 0), least);
        const QList<test::PaintRecorder::Text> drawn = texts(least);
        ASSERT_GT(drawn.size(), 5);
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(picture.contains(drawn[i].box)) << drawn[i].text.toStdString();
            for (qsizetype j = i + 1; j < drawn.size() && drawn[i].color != Style().highlight; ++j) {
                if (drawn[j].color == Style().highlight)
                    continue;
                const QRectF both = drawn[i].box.intersected(drawn[j].box);
                EXPECT_FALSE(both.width() > 1 && both.height() > 1)
                    << drawn[i].text.toStdString() << " on " << drawn[j].text.toStdString();
            }
        }
        std::vector<QSizeF> smaller{least - QSizeF(0, 400)};
        if (e.fittingLine >= 0)
            smaller.push_back(least - QSizeF(400, 0));
        for (const QSizeF &size : smaller) {
            const QRectF cut(QPointF(0, 0), size);
            const QList<test::PaintRecorder::Text> inSmaller = texts(size);
            EXPECT_TRUE(std::any_of(inSmaller.begin(), inSmaller.end(), [&](const auto &t) { return !cut.contains(t.box); }))
                << size.width() << " x " << size.height();
        }
    }
}

} // namespace
} // namespace halvex
