#include "documents/common/CurveRenderer.h"
#include "documents/common/RetainedPicture.h"
#include "documents/common/TwipsImage.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The screen's device pixel ratio this run asks for (the high-density run sets a scale factor).
qreal ExpectedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// A filled square 150 twips (10 pixels) from the corner and a text beside it.
void DrawSample(RetainedPicture &picture)
{
    picture.clear();
    picture.draw([](QPainter &p) {
        p.fillRect(QRectF(150, 150, 300, 300), Qt::blue);
        p.setPen(Qt::black);
        p.setFont(FontInTwips(p.font(), 14));
        DrawTextAt(p, 600, 100, QStringLiteral("C=(Abs)xF1"));
    });
}

QImage Shown(RetainedPicture &picture)
{
    return picture.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(RetainedPicture, RepaintShowsTheKeptImageAtTheScreensRatio)
{
    RetainedPicture picture;
    picture.resize(200, 60);
    picture.show();
    DrawSample(picture);
    const QImage kept = picture.image();
    const qreal dpr = ExpectedRatio();
    ASSERT_DOUBLE_EQ(picture.devicePixelRatioF(), dpr);
    EXPECT_DOUBLE_EQ(kept.devicePixelRatio(), dpr);
    EXPECT_EQ(kept.size(), QSize(200, 60) * dpr);
    EXPECT_EQ(Shown(picture), kept);
    // Twips: the square covers logical pixels 10 to 29, the corner stays background.
    EXPECT_EQ(kept.pixelColor(int(20 * dpr), int(20 * dpr)), QColor(Qt::blue));
    EXPECT_EQ(kept.pixelColor(int(5 * dpr), int(5 * dpr)), QColor(Qt::white));
    EXPECT_EQ(kept.pixelColor(int(31 * dpr), int(20 * dpr)), QColor(Qt::white));
}

TEST(RetainedPicture, ClearEmptiesAndResizeKeepsTheDrawing)
{
    RetainedPicture picture;
    picture.setBackground(Qt::yellow);
    picture.resize(100, 40);
    picture.show();
    DrawSample(picture);
    const qreal dpr = ExpectedRatio();

    picture.resize(160, 50);
    const QImage grown = picture.image();
    EXPECT_EQ(grown.size(), QSize(160, 50) * dpr);
    EXPECT_EQ(grown.pixelColor(int(20 * dpr), int(20 * dpr)), QColor(Qt::blue));
    EXPECT_EQ(grown.pixelColor(int(150 * dpr), int(45 * dpr)), QColor(Qt::yellow));
    EXPECT_EQ(Shown(picture), grown);

    picture.clear();
    QImage empty(QSize(160, 50) * dpr, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::yellow);
    EXPECT_EQ(picture.image(), empty);
}

// A picture not laid out yet (no pixels) draws nothing, quietly, and draws once it has a size.
TEST(RetainedPicture, EmptyPictureDrawsNothingUntilItHasASize)
{
    RetainedPicture picture;
    picture.resize(0, 0);
    DrawSample(picture);
    EXPECT_TRUE(picture.image().isNull());
    picture.resize(100, 40);
    DrawSample(picture);
    EXPECT_EQ(picture.image().pixelColor(int(20 * ExpectedRatio()), int(20 * ExpectedRatio())), QColor(Qt::blue));
}

} // namespace
} // namespace halvex
