/*
 * Checks that CurveView keeps one retained image of its scene and updates it by drawing onto it.
 * An appended point must leave the same picture a full redraw gives, and must not rebuild the
 * image. Points appended while that image is stale are drawn by the next rebuild. Overlay marks
 * appear only in the on-screen widget, and a new scene removes them. A readout function, once set,
 * replaces the formatted x text of the mouse cursor.
 */
#include "app/NumberText.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/time_scan/TsAxes.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// A 600 x 400 pixel view over 0 to 100 s and 0 to 1, with grid, one red series and a mark.
CurveScene Scene(std::vector<double> x, std::vector<double> y)
{
    CurveScene s;
    s.mapping.xStart = 0;
    s.mapping.xEnd = 100;
    s.mapping.valueTop = 1;
    s.mapping.valueBottom = 0;
    s.xAxis = {&WavelengthLadder(), true, "0.0", "0.0", 0, 100};
    s.valueAxis = {&AbsorbanceLadder(), false, "0.000", "0.000", 0, 1};
    s.scaleColor = Qt::blue;
    CurveSeries series;
    series.x = std::move(x);
    series.y = std::move(y);
    series.color = Qt::red;
    s.series.push_back(series);
    s.marks.push_back({80, 0.9, "1", false, true, Qt::darkGreen});
    return s;
}

// Pixels near a colour (texts are smoothed at their edges).
int CountPixels(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel's distance is added, and the comparison counts as 1 or 0. For example,
            // pure red against (200, 30, 30) gives 55 + 30 + 30 = 115, which is below 120, so the
            // pixel is counted.
            n += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 120;
        }
    return n;
}

struct AppendCase {
    const char *name;
    std::vector<double> x, y; // the last point is the appended one
    bool draws;               // whether the appended point adds a segment
};

TEST(CurveView, AppendingAPointGivesTheImageOfAFullRedraw)
{
    // The last point of "first point alone" has no earlier point to join, so it adds no segment.
    // The last point of "past the x range" is at x = 120, beyond xEnd = 100, and its picture stays
    // the same. Points above or below the value scale still change the picture.
    const AppendCase cases[] = {
        {"inside the frame", {10, 20, 30, 40}, {0.2, 0.5, 0.4, 0.7}, true},
        {"first point alone", {10}, {0.2}, false},
        {"second point", {10, 20}, {0.2, 0.6}, true},
        {"above the value scale", {10, 20, 30}, {0.2, 0.5, 1.7}, true},
        {"below the value scale", {10, 20, 30}, {0.2, 0.5, -0.4}, true},
        {"backwards in x", {10, 50, 35}, {0.2, 0.5, 0.1}, true},
        {"past the x range", {10, 90, 120}, {0.2, 0.5, 0.5}, false},
    };
    CurveView view;
    view.resize(600, 400);
    view.show();
    for (const AppendCase &c : cases) {
        SCOPED_TRACE(c.name);
        view.setScene(Scene(c.x, c.y));
        const QImage full = view.image();

        // Holds every point except the last, so the appended point supplies the last one. In the
        // single-point case both vectors are empty.
        const std::vector<double> heldX(c.x.begin(), c.x.end() - 1), heldY(c.y.begin(), c.y.end() - 1);
        view.setScene(Scene(heldX, heldY));
        const QImage before = view.image();
        // Read after image() so the count already includes the rebuild that setScene causes.
        const int rebuilds = view.rebuildCount();
        view.appendPoint(0, c.x.back(), c.y.back());
        const QImage appended = view.image();
        EXPECT_EQ(view.rebuildCount(), rebuilds); // drawn onto the retained image
        EXPECT_EQ(appended, full);
        EXPECT_EQ(appended != before, c.draws);
        // The stored series gains the point even when the picture does not change.
        EXPECT_EQ(view.scene().series[0].count(), int(c.x.size()));
    }
}

TEST(CurveView, PointsAppendedWhileTheImageIsStaleAreDrawnByTheNextRebuild)
{
    CurveView view;
    view.resize(600, 400);
    view.show();
    view.setScene(Scene({10, 20}, {0.2, 0.5}));
    (void)view.image();
    view.resize(500, 300);
    view.appendPoint(0, 30, 0.8);
    view.appendPoint(7, 40, 0.1); // no such series: nothing
    const QImage appended = view.image();
    // A scene that is given all three points at once is the reference. The point sent to series 7
    // is ignored.
    view.setScene(Scene({10, 20, 30}, {0.2, 0.5, 0.8}));
    EXPECT_EQ(appended, view.image());
    EXPECT_EQ(view.scene().series.size(), 1u);
}

TEST(CurveView, OverlayMarksShowOnScreenButNotInTheImage)
{
    CurveScene scene = Scene({10, 50, 90}, {0.2, 0.6, 0.3});
    scene.marks.clear();
    CurveView view;
    view.resize(600, 400);
    view.show();
    view.setScene(scene);
    const QImage plain = view.image();

    const QColor markColor(0, 200, 0);
    view.setOverlayMarks({{50, 0.6, QStringLiteral("1234"), false, true, markColor}, {50, 0.6, QStringLiteral("50.0nm-0.600Abs"), true, false, markColor}});
    EXPECT_EQ(view.image(), plain);
    // One rebuild, from setScene; the overlay marks did not cause a second.
    EXPECT_EQ(view.rebuildCount(), 1);
    // grab() captures the widget as it is on screen, with its overlays, unlike image().
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(CountPixels(shown, markColor), 10);

    // A new scene (a full redraw) drops them.
    view.setScene(scene);
    EXPECT_TRUE(view.overlayMarks().empty());
    EXPECT_EQ(CountPixels(view.grab().toImage().convertToFormat(QImage::Format_ARGB32), markColor), 0);
}

TEST(CurveView, AnXTextFunctionWritesTheCursorsXReadout)
{
    CurveView view;
    view.resize(600, 400);
    view.show();
    view.setScene(Scene({10, 50, 90}, {0.2, 0.6, 0.3}));
    const PlotMapping m = view.mapping();
    // The centre of the frame, turned from twips into a screen pixel. Converting that rounded
    // pixel back to twips gives the same x the mouse press uses.
    const QPoint centre(int(std::lround((m.frameLeft() + m.frameRight()) / 2 / kTwipsPerScreenPixel)),
                        int(std::lround((m.frameTop() + m.frameBottom()) / 2 / kTwipsPerScreenPixel)));
    const QString seconds = TsSecondReadout(m.twipsToX(centre.x() * kTwipsPerScreenPixel));
    // Keeps the later comparison from passing only because both texts are empty.
    ASSERT_FALSE(seconds.isEmpty());

    // Without one, the formats write it; with one, its text stands there.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    // Without a readout function, the text comes from the "0.0" pattern that Scene gives the x
    // axis.
    EXPECT_EQ(view.cursorXText(), FormatPattern(m.twipsToX(centre.x() * kTwipsPerScreenPixel), QStringLiteral("0.0")));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre);
    CursorReadout readout;
    readout.xText = &TsSecondReadout;
    view.setReadout(readout);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(view.cursorXText(), seconds);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace
} // namespace halvex
