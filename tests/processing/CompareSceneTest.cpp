#include "PaintRecorder.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveScene.h"
#include "processing/CompareScene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace halvex {
namespace {

const QColor kScale(0, 0, 255);

// A frame scene as a window gives it: 400 to 500 nm, absorbance 0 to 1.
CurveScene FrameScene(double width, double height)
{
    CurveScene s;
    s.mapping.width = width;
    s.mapping.height = height;
    s.mapping.xStart = 400;
    s.mapping.xEnd = 500;
    s.mapping.valueTop = 1;
    s.mapping.valueBottom = 0;
    s.xAxis = {&WavelengthLadder(), true, "0.0", "0.0", 400, 500};
    s.valueAxis = {&AbsorbanceLadder(), false, "0.000", "0.000", 0, 1};
    s.scaleColor = kScale;
    s.grid = false;
    return s;
}

// Slots whose spectra run from 500 down to 400 nm at a constant absorbance each.
std::array<SpectrumArrays, kCompareSlots> Slots(CompareSettings &settings, std::initializer_list<int> filled)
{
    std::array<SpectrumArrays, kCompareSlots> slots;
    for (int k : filled) {
        settings.FileName[size_t(k)] = QStringLiteral("/data/scan %1.wls").arg(k);
        settings.CurveColor[size_t(k)] = 0xA000 + k; // red k, green 160
        const double a = 0.1 * (k + 1);
        slots[size_t(k)] = {{500, 450, 400}, {10, 10, 10}, {a, a, a}};
    }
    return slots;
}

// The scene drawn at its size, as the window's view lays it out.
QImage Render(CurveScene scene)
{
    scene.mapping = SizedMapping(scene, scene.mapping.width, scene.mapping.height);
    QImage image(int(scene.mapping.width / 15), int(scene.mapping.height / 15), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(1.0 / 15, 1.0 / 15);
    RenderCurveScene(p, scene);
    return image;
}

bool Shows(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(CompareScene, LegendKeepsSlotPlacesAndTitles)
{
    CompareSettings settings;
    settings.DisplayMode = 1;
    CurveScene scene = FrameScene(9000, 6000);
    AddCompareCurves(scene, settings, Slots(settings, {0, 4, 7}));
    EXPECT_EQ(SizedMapping(scene, 9000, 6000).frameRight(), 7000);
    ASSERT_EQ(scene.series.size(), 3u);
    ASSERT_EQ(scene.legend.size(), 3u);
    EXPECT_EQ(scene.legend[1].slot, 4);
    EXPECT_EQ(scene.legend[2].slot, 7);
    EXPECT_EQ(scene.legend[0].title, "scan 0.wls");
    EXPECT_EQ(scene.series[1].y, (std::vector<double>{0.5, 0.5, 0.5}));

    // A mode of no known quantity (energy) draws the %T values, as its axis shows them.
    settings.DisplayMode = 3;
    CurveScene other = FrameScene(9000, 6000);
    std::array<SpectrumArrays, kCompareSlots> slots = Slots(settings, {0, 4, 7});
    slots[4].trans = {40, 50, 60};
    AddCompareCurves(other, settings, slots);
    ASSERT_EQ(other.series.size(), 3u);
    EXPECT_EQ(other.series[1].y, (std::vector<double>{40, 50, 60}));
    EXPECT_EQ(other.legend.size(), 3u);

    // A range without extent: the frame alone.
    settings.DisplayMode = 1;
    CurveScene flat = FrameScene(9000, 6000);
    flat.mapping.valueBottom = 1;
    AddCompareCurves(flat, settings, Slots(settings, {0}));
    EXPECT_TRUE(flat.series.empty());
    EXPECT_TRUE(flat.legend.empty());
}

TEST(CompareScene, PictureSizesForFrameCurvesAndLegend)
{
    struct Case {
        double width, height;
        bool frame, curves;
    };
    // The rules of every curve picture: the legend's margin narrows with the picture.
    const Case cases[] = {
        {1650, 6000, false, false}, // "Error!." only
        {2600, 1900, true, false},  // frame without curves and legend
        {2700, 1100, true, true},   // wide enough, however low
        {9000, 1900, true, true},
        {2000, 2000, true, true},   // high enough, however narrow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CompareSettings settings;
        settings.DisplayMode = 1;
        CurveScene scene = FrameScene(c.width, c.height);
        AddCompareCurves(scene, settings, Slots(settings, {0}));
        const QImage image = Render(scene);
        EXPECT_EQ(Shows(image, kScale), c.frame);
        EXPECT_EQ(Shows(image, QColor(0, 0xA0, 0)), c.curves); // curve and legend bar of slot 0
        EXPECT_EQ(Shows(image, QColor(255, 0, 0)), !c.frame);
    }
}

// The legend keeps 2000 twips, takes what its longest title needs where the picture has the
// room, and leaves a narrow picture half its width right of the left margin for the plot.
TEST(CompareScene, LegendMarginFollowsTitlesAndWidth)
{
    CompareSettings settings;
    settings.DisplayMode = 1;
    std::array<SpectrumArrays, kCompareSlots> slots = Slots(settings, {0, 1});
    CurveScene scene = FrameScene(9000, 6000);
    AddCompareCurves(scene, settings, slots);
    EXPECT_EQ(SizedMapping(scene, 9000, 6000).margins.right, 2000);
    EXPECT_EQ(SizedMapping(scene, 3000, 6000).margins.right, 900);

    settings.FileName[1] = QStringLiteral("/data/diluted-dye-spectrum-of-a-long-afternoon.wls");
    CurveScene named = FrameScene(28000, 6000);
    AddCompareCurves(named, settings, slots);
    const double wide = SizedMapping(named, 28000, 6000).margins.right;
    EXPECT_GT(wide, 2000);
    EXPECT_LT(wide, (28000 - 1200) / 2);
    // The whole title stands on one line: ink in the legend's first row reaches near the margin's
    // end, and the second row stays empty.
    const QImage image = Render(named);
    const auto inkInRow = [&](double topTwips) {
        int rightmost = -1;
        for (int y = int(topTwips / 15); y < int((topTwips + 200) / 15); ++y)
            for (int x = int((28000 - wide + 450) / 15); x < image.width(); ++x)
                if (image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100)
                    rightmost = std::max(rightmost, x);
        return rightmost;
    };
    EXPECT_GT(inkInRow(900), int((28000 - 60 - 600) / 15));
    EXPECT_EQ(inkInRow(900 + 260), -1);
}

// A title wider than its room even at 7 points breaks between its words where they fit two
// lines, never inside a word ("seco|nd reading.wls"), on screens scaled 1, 1.25 and 2.
TEST(CompareScene, LegendTitlesBreakBetweenWords)
{
    CompareSettings settings;
    settings.DisplayMode = 1;
    const std::array<SpectrumArrays, kCompareSlots> slots = Slots(settings, {0, 1});
    const QStringList titles = {QStringLiteral("second reading.wls"), QStringLiteral("blank corrected.wls")};
    settings.FileName[0] = "/data/" + titles[0];
    settings.FileName[1] = "/data/" + titles[1];
    for (const double scale : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(scale);
        CurveScene scene = FrameScene(4400, 6000);
        scene.pixelTwips = 15 / scale;
        AddCompareCurves(scene, settings, slots);
        scene.mapping = SizedMapping(scene, 4400, 6000);
        const double room = scene.mapping.margins.right - 450 - 60;
        test::PaintRecorder recorder;
        {
            QPainter p(&recorder);
            p.scale(scale / 15, scale / 15);
            RenderCurveScene(p, scene);
        }
        QFont least(scene.fontFamily);
        least.setPixelSize(140); // 7 points
        const QFontMetricsF fm(least);
        for (const QString &title : titles) {
            const QStringList words = title.split(QLatin1Char(' '));
            ASSERT_GT(fm.horizontalAdvance(title), room) << title.toStdString(); // it has to break
            ASSERT_LT(fm.horizontalAdvance(words[1]), room) << title.toStdString();
            QStringList lines;
            for (const QString &text : recorder.textsOnly())
                if (title.contains(text))
                    lines << text;
            EXPECT_EQ(lines, words);
        }
    }
}

TEST(CompareScene, ValueAboveTheScaleRunsOnTheTopEdge)
{
    CompareSettings settings;
    settings.DisplayMode = 1;
    std::array<SpectrumArrays, kCompareSlots> slots = Slots(settings, {9});
    slots[9].abs = {1.5, 1.5, 1.5};
    CurveScene scene = FrameScene(9000, 6000);
    AddCompareCurves(scene, settings, slots);
    const QImage image = Render(scene);
    const QColor curve(9, 160, 0);
    // Top edge at 300 twips (pixel row 20); the middle of the plot area at x = 4100 twips.
    EXPECT_EQ(image.pixelColor(4100 / 15, 20), curve);
    // Slot 9's legend bar reaches down to 5100 twips.
    EXPECT_EQ(image.pixelColor((9000 - 1750) / 15, 5050 / 15), curve);
}

} // namespace
} // namespace halvex
