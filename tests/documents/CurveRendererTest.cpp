#include "../support/PaintRecorder.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveScene.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace halvex {
namespace {

// A 600 x 400 pixel picture (9000 x 6000 twips) drawn at twice the screen's pixel density.
QImage RenderAt2x(const CurveScene &scene)
{
    QImage image(int(scene.mapping.width / 15 * 2), int(scene.mapping.height / 15 * 2), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(2.0 / 15, 2.0 / 15);
    RenderCurveScene(p, scene);
    return image;
}

int CountColour(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// The picture of a time-scan window as it opens beside its record list, twips.
constexpr double kTimeScanWidth = 9525;
constexpr double kTimeScanHeight = 11250;

CurveScene Scene(double widthTwips, double heightTwips)
{
    static const double x[] = {400.0, 600.0};
    static const double y[] = {0.0, 3.0};
    CurveScene s;
    s.mapping.width = widthTwips;
    s.mapping.height = heightTwips;
    s.mapping.xStart = 400;
    s.mapping.xEnd = 600;
    s.mapping.valueTop = 3;
    s.mapping.valueBottom = 0;
    s.xAxis = {&WavelengthLadder(), true, "0.0", "0.0", 400, 600};
    s.valueAxis = {&AbsorbanceLadder(), false, "0.000", "0.000", 0, 3};
    s.scaleColor = Qt::blue;
    s.grid = false;
    s.series.push_back(CurveSeries::Copy(x, y, 2, Qt::red));
    return s;
}

TEST(CurveRenderer, TwipsReachTheDeviceThroughThePainterScale)
{
    const QImage image = RenderAt2x(Scene(9000, 6000));
    // The frame's left edge lies at 1200 twips = 80 screen pixels = 160 device pixels.
    EXPECT_EQ(image.pixelColor(160, 200), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(150, 200), QColor(Qt::white));
    // Its right edge at 9000 - 500 = 8500 twips = 1133.3 device pixels.
    EXPECT_EQ(image.pixelColor(1133, 200), QColor(Qt::blue));
    // The curve runs from the lower left to the upper right corner of the frame: its middle
    // is at (4850, 2800) twips.
    EXPECT_EQ(image.pixelColor(647, 373), QColor(Qt::red));
}

TEST(CurveRenderer, TooSmallPictureShowsOnlyTheErrorText)
{
    CurveScene s = Scene(1699, 6000);
    s.series.clear();
    const QImage image = RenderAt2x(s);
    bool anyBlue = false, anyRed = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            anyBlue |= c.blue() > 200 && c.red() < 50;
            anyRed |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_FALSE(anyBlue);
    EXPECT_TRUE(anyRed);
}

// Where the frame shows only "Error!.", no curve, mark or legend is drawn, whatever the window's
// size rules; where the frame fits, the curve follows the window's own rule.
TEST(CurveRenderer, PictureSizesForEveryCurveWindow)
{
    struct Rules {
        const char *window;
        double minFrameWidth, minFrameHeight, minCurveWidth, minCurveHeight;
    };
    const Rules windows[] = {
        {"wavelength scan and processing windows", 1700, 1000, 2700, 2000},
        {"time scan", 1700, 1200, 2000, 1300},
    };
    struct Size {
        double w, h; // twips
        bool frame[2], curve[2];
    };
    const Size sizes[] = {
        {1035, 4500, {false, false}, {false, false}}, // 69 x 300 px
        {1699, 6000, {false, false}, {false, false}},
        {6000, 999, {false, false}, {false, false}},
        {1800, 2100, {true, true}, {true, true}},
        {2600, 1100, {true, false}, {false, false}},
        {3000, 1100, {true, false}, {true, false}},
        {4200, 2000, {true, true}, {true, true}},
    };
    const QColor curve(255, 128, 0), mark(0, 128, 0);
    for (size_t k = 0; k < std::size(windows); ++k) {
        const Rules &r = windows[k];
        for (const Size &size : sizes) {
            SCOPED_TRACE(testing::Message() << r.window << ", " << size.w << " x " << size.h);
            CurveScene s = Scene(size.w, size.h);
            s.minFrameWidth = r.minFrameWidth;
            s.minFrameHeight = r.minFrameHeight;
            s.minCurveWidth = r.minCurveWidth;
            s.minCurveHeight = r.minCurveHeight;
            s.series[0].color = curve;
            s.marks.push_back({500, 1.5, QStringLiteral("8"), false, true, mark});
            s.legend.push_back({0, mark, QStringLiteral("a")});
            EXPECT_EQ(FrameFits(s), size.frame[k]);
            EXPECT_EQ(CurvesFit(s), size.curve[k]);
            const QImage image = RenderAt2x(s);
            EXPECT_EQ(CountColour(image, curve) > 0, size.curve[k]);
            if (!size.frame[k]) {
                EXPECT_EQ(CountColour(image, mark), 0);
                EXPECT_EQ(CountColour(image, QColor(Qt::blue)), 0);
            }
        }
    }
}

// On a plot too narrow for a label at every tick (220-700 nm in 187 px), the x values below the
// frame stand apart: no run of text below the frame is wider than one value.
TEST(CurveRenderer, NarrowPlotKeepsItsXValuesApart)
{
    CurveScene s = Scene(4500, 6000);
    s.mapping.xStart = 220;
    s.mapping.xEnd = 700;
    s.xAxis = {&WavelengthLadder(), true, "0.0", "0.0", 220, 700};
    s.grid = true;
    QImage image(300, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(1.0 / 15, 1.0 / 15);
        RenderCurveScene(p, s);
    }
    QFont font(s.fontFamily);
    font.setPixelSize(int(std::lround(10 * 20.0 / 15)));
    const double oneValue = QFontMetricsF(font).horizontalAdvance("700.0") + 3;
    const int textTop = int(s.mapping.frameBottom() / 15) + 8, textBottom = textTop + 5;
    int run = 0, gap = 99, widest = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = textTop; y < textBottom && !ink; ++y)
            ink = image.pixelColor(x, y) != QColor(Qt::white);
        gap = ink ? 0 : gap + 1;
        run = ink ? run + 1 : (gap <= 2 ? run + 1 : 0);
        widest = std::max(widest, ink ? run : 0);
    }
    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, oneValue);
}

TEST(CurveRenderer, LegendEntriesKeepTheirSlotsInTheRightMargin)
{
    CurveScene s = Scene(9000, 6000);
    s.mapping.margins.right = 2000; // the legend's margin
    s.legend = {{0, QColor(0, 160, 0), "a.wls"}, {5, QColor(200, 120, 0), "b.wls"}};
    const QImage image = RenderAt2x(s);
    // Bar k spans x = W - 1900 .. W - 1600 and y = 400 + 500 k .. 600 + 500 k (twips); its
    // middle at 2 device pixels per 15 twips.
    auto at = [&](double xTwips, double yTwips) { return image.pixelColor(int(xTwips * 2 / 15), int(yTwips * 2 / 15)); };
    EXPECT_EQ(at(7250, 500), QColor(0, 160, 0));
    EXPECT_EQ(at(7250, 3000), QColor(200, 120, 0));
    EXPECT_EQ(at(7250, 1500), QColor(Qt::white)); // slot 2 is empty
    EXPECT_EQ(at(7050, 500), QColor(Qt::white));  // left of the bar
    bool title = false;
    for (int y = int(400 * 2 / 15); y < int(650 * 2 / 15); ++y)
        for (int x = int(7450 * 2 / 15); x < image.width(); ++x)
            title |= image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(title);

    // A title longer than the margin ends in an ellipsis short of the picture's right edge.
    s.legend = {{0, QColor(0, 160, 0), QStringLiteral("diluted-dye-spectrum-of-a-long-afternoon.wls")}};
    const QImage longTitle = RenderAt2x(s);
    int rightmost = 0;
    for (int y = int(400 * 2 / 15); y < int(650 * 2 / 15); ++y)
        for (int x = int(7450 * 2 / 15); x < longTitle.width(); ++x)
            if (longTitle.pixelColor(x, y).blue() > 150 && longTitle.pixelColor(x, y).red() < 100)
                rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, int(8700 * 2 / 15)); // the margin is used
    EXPECT_LT(rightmost, int((9000 - 45) * 2 / 15));

    // Too small for curves in both directions: no legend either.
    s.mapping.width = 2600;
    s.mapping.height = 1900;
    const QImage small = RenderAt2x(s);
    EXPECT_EQ(CountColour(small, QColor(0, 160, 0)), 0);
}

// However short or narrow the picture, no two of its texts (tick and edge values, titles,
// caption) print over each other: a small plot labels fewer ticks, and an upper edge value that
// would meet the lower one is left out.
TEST(CurveRenderer, NoTextOfASmallPicturePrintsOverAnother)
{
    struct Axes {
        const char *name;
        CurveAxis x, value;
        QString caption;
    };
    const Axes axes[] = {
        {"absorbance", {&WavelengthLadder(), true, "0.0", "0.0", 190, 1100}, {&AbsorbanceLadder(), false, "0.000", "0.000", -0.5, 3}, {}},
        {"energy", {&WavelengthLadder(), true, "0.0", "0.0", 200, 700}, {&EnergyLadder(), true, "0", "0", 0, 65535}, {}},
        {"time scan", {&TimeLadder(), true, "0", "0", 0, 3600}, {&TransmittanceLadder(), false, "0.0", "0.0", 0, 100},
         QStringLiteral("WaveLength = 340.0 nm")},
    };
    const QSize sizes[] = {{200, 150}, {130, 80}, {120, 400}, {1000, 70}, {400, 100}, {640, 440}}; // pixels
    for (const Axes &a : axes) {
        for (const QSize &size : sizes) {
            SCOPED_TRACE(testing::Message() << a.name << " in " << size.width() << " x " << size.height());
            CurveScene s = Scene(size.width() * 15.0, size.height() * 15.0);
            s.fontFamily = QStringLiteral("DejaVu Sans");
            s.grid = true;
            s.xAxis = a.x;
            s.valueAxis = a.value;
            s.mapping.xStart = a.x.edgeLow;
            s.mapping.xEnd = a.x.edgeHigh;
            s.mapping.valueBottom = a.value.edgeLow;
            s.mapping.valueTop = a.value.edgeHigh;
            s.xTitle = QStringLiteral("Wavelength(nm)");
            s.valueTitle = QStringLiteral("Absorbance(Abs)");
            s.caption = a.caption;
            if (!a.caption.isEmpty())
                s.mapping.margins.top = 500;
            test::PaintRecorder device;
            {
                QPainter p(&device);
                RenderCurveScene(p, s);
            }
            ASSERT_TRUE(FrameFits(s));
            EXPECT_EQ(device.firstOverlap(15), QString());
            EXPECT_GE(device.texts.size(), 4); // two edge values and two titles at least
        }
    }
}

// On a narrow picture the caption above the frame and the titles of both axes stay whole inside
// it: no title ink in the picture's outermost pixels, as a title cut at the edge would leave.
TEST(CurveRenderer, TitlesOfANarrowPictureStayInsideIt)
{
    CurveScene s = Scene(3000, 4000);
    s.fontFamily = QStringLiteral("DejaVu Sans");
    s.scaleColor = QColor(0, 0, 255);
    s.caption = QStringLiteral("Test Wavelength = 340.0nm");
    s.xTitle = QStringLiteral("Wavelength(nm)");
    s.valueTitle = QStringLiteral("Absorbance(Abs) of a long axis title");
    s.mapping.margins.top = 800; // room for the caption, as the time scan keeps
    const QImage image = RenderAt2x(s);
    const auto ink = [&](int x, int y) { return image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100; };
    int edgeInk = 0, titleInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        edgeInk += ink(0, y) + ink(1, y) + ink(image.width() - 1, y) + ink(image.width() - 2, y);
        for (int x = 0; x < image.width(); ++x)
            titleInk += y < int(700 * 2 / 15) && ink(x, y); // the caption, above the frame
    }
    for (int x = 0; x < image.width(); ++x)
        edgeInk += ink(x, 0) + ink(x, 1) + ink(x, image.height() - 1) + ink(x, image.height() - 2);
    EXPECT_EQ(edgeInk, 0);
    EXPECT_GT(titleInk, 0);
}

// A number longer than the margin beside the frame lies whole inside the picture: the end of a
// time axis at 2147483647 s (once cut to "214748364" at the right edge) and edge values of an
// absorbance axis too long for the left margin.
TEST(CurveRenderer, LongAxisLabelsLieWholeInsideThePicture)
{
    CurveScene s = Scene(9000, 6000);
    s.fontFamily = QStringLiteral("DejaVu Sans");
    s.xAxis = {&TimeLadder(), true, "0", "0", 0, 2147483647};
    s.mapping.xStart = 0;
    s.mapping.xEnd = 2147483647;
    s.valueAxis = {&AbsorbanceLadder(), false, "0.000", "0.000", -1234567.125, 1234567.125};
    s.mapping.valueBottom = -1234567.125;
    s.mapping.valueTop = 1234567.125;
    test::PaintRecorder device;
    {
        QPainter p(&device);
        RenderCurveScene(p, s);
    }
    const QRectF picture(0, 0, s.mapping.width, s.mapping.height);
    for (const char *label : {"2147483647", "-1234567.125", "1234567.125"}) {
        SCOPED_TRACE(label);
        const auto it = std::find_if(device.texts.begin(), device.texts.end(),
                                     [&](const test::PaintRecorder::Text &t) { return t.text == QLatin1String(label); });
        ASSERT_NE(it, device.texts.end()) << device.textsOnly().join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(picture.contains(it->ink)) << it->ink.left() << " .. " << it->ink.right();
    }
}

// A time axis however long, from 0 or across it, has at most 8 steps with a dotted line inside
// the frame at each inner step and a label below every one of them, in a picture the size of a
// time-scan window and in a narrow one (400 pixels): where its digits are too long the step grows
// by the same rule while it leaves 3 (3E+09 s: lines at 1E+09 and 2E+09), then the labels take
// an exponent (1E+15 s), then the step grows further (a line at 0 alone, at the least). Nothing
// of it lies at a place that is no number or outside the picture.
TEST(CurveRenderer, LongTimeAxesLabelTheirGridLines)
{
    const struct {
        double start, end;
    } cases[] = {{0, 2985000}, {0, 29850000}, {0, 1e8},      {0, 3e9},        {0, 1e12},         {0, 1e15},
                 {0, 1e308},   {-5e14, 5e14}, {-1.5e9, 1.5e9}, {-1.5e7, 1.5e7}};
    for (const double width : {kTimeScanWidth, 6000.0}) {
        for (const auto &[start, end] : cases) {
            SCOPED_TRACE(testing::Message() << start << " to " << end << " in " << width);
            CurveScene s = Scene(width, kTimeScanHeight);
            s.fontFamily = QStringLiteral("DejaVu Sans");
            s.grid = true;
            s.xAxis = {&TimeLadder(), true, "0", "0", start, end};
            s.mapping.xStart = start;
            s.mapping.xEnd = end;
            const double x[] = {start, end / 3, end};
            const double y[] = {0.5, 2.5, 1.0};
            s.series = {CurveSeries::Copy(x, y, 3, Qt::red)};
            test::PaintRecorder device;
            {
                QPainter p(&device);
                RenderCurveScene(p, s);
            }
            const PlotMapping &m = s.mapping;
            std::vector<double> gridX;
            for (const QLineF &l : device.lines) {
                ASSERT_TRUE(std::isfinite(l.x1()) && std::isfinite(l.y1()) && std::isfinite(l.x2()) && std::isfinite(l.y2()));
                if (l.x1() == l.x2() && l.x1() > m.frameLeft() + 1 && l.x1() < m.frameRight() - 1)
                    gridX.push_back(l.x1());
            }
            std::vector<double> labelX;
            for (const test::PaintRecorder::Text &t : device.texts) {
                EXPECT_TRUE(QRectF(0, 0, m.width, m.height).contains(t.ink)) << t.text.toStdString();
                if (t.box.top() > m.frameBottom() && t.box.bottom() < m.frameBottom() + 500 && t.box.left() > m.frameLeft()
                    && t.box.right() < m.frameRight())
                    labelX.push_back(t.box.center().x());
            }
            EXPECT_GE(gridX.size(), 1u);
            EXPECT_LE(gridX.size(), 7u);
            ASSERT_EQ(labelX.size(), gridX.size()) << device.textsOnly().join(QLatin1String(", ")).toStdString();
            for (size_t i = 0; i < labelX.size(); ++i)
                EXPECT_NEAR(labelX[i], gridX[i], 1);
        }
    }
}

TEST(CurveRenderer, SeriesBreaksAtValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> x = {400, 425, 450, 475, 500, 525, 550, 575, 600};
    const std::vector<double> y = {1, 1, nan, 1, 1, inf, 1, 1, -inf};
    // Segment k joins points k - 1 and k; only those between two finite values are drawn.
    const bool drawn[] = {false, true, false, false, true, false, false, true, false};
    CurveScene s = Scene(9000, 6000);
    s.series = {CurveSeries::Copy(x.data(), y.data(), int(x.size()), Qt::red)};
    const QImage image = RenderAt2x(s);
    for (int k = 1; k < int(x.size()); ++k) {
        SCOPED_TRACE(k);
        // The middle of segment k, 912.5 twips per 25 nm from the frame's left edge.
        const int column = int((1200 + (k - 0.5) * 912.5) * 2 / 15);
        bool red = false;
        for (int row = 0; row < image.height(); ++row)
            red |= image.pixelColor(column, row) == QColor(Qt::red);
        EXPECT_EQ(red, drawn[k]);
    }
}

} // namespace
} // namespace halvex
