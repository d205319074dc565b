/*
 * Tests for the turned-font cache, drawing turned text, copying a picture to the clipboard and the
 * position PrintAt leaves for the next print.
 */
#include "app/CLogFont.h"
#include "app/CopyPicture.h"
#include "RecordingPageSurface.h"
#include "app/PageSurface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

using namespace halvex;

TEST(CLogFont, BuildsTurnedFontOnlyOnRealChanges)
{
    CLogFont font(96.0);
    EXPECT_FALSE(font.Handle());
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.0);
    font.setLogFont(verdana);
    ASSERT_TRUE(font.Handle());
    // The height of -12 matches 9 points × 96 / 72 = 12, stored negative.
    EXPECT_EQ(font.Handle()->height, -12);
    EXPECT_EQ(font.Handle()->outPrecision, 0);

    // A 90-degree turn is kept in tenths of a degree (90 × 10 = 900), and a turned font carries
    // outPrecision 7 instead of 0.
    font.setRotation(90.0f);
    EXPECT_EQ(font.Handle()->escapement, 900);
    EXPECT_EQ(font.Handle()->orientation, 900);
    EXPECT_EQ(font.Handle()->outPrecision, 7);
    EXPECT_EQ(font.Handle()->quality, 2);
    const int builds = font.buildCount();
    // Setting the same angle again must not rebuild the font, so the build count stays unchanged.
    font.setRotation(90.0f);
    EXPECT_EQ(font.buildCount(), builds);

    // A full turn counts as no turn, so the precision returns to 0.
    font.setRotation(360.0f);
    EXPECT_EQ(font.Handle()->outPrecision, 0);

    font.setLogFont(std::nullopt);
    EXPECT_FALSE(font.Handle());
    EXPECT_FALSE(font.LogFont());
}

TEST(CLogFont, DrawsVerticalTextUpwards)
{
    QImage image(60, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    CLogFont font(96.0);
    QFont f;
    f.setPointSizeF(12.0);
    font.setLogFont(f);
    font.setRotation(90.0f);
    {
        QPainter painter(&image);
        font.drawText(painter, QPointF(40, 110), QStringLiteral("IIIIIIII"));
    }
    // Turned text runs up from the anchor: ink above the anchor, none to its right.
    int inkAbove = 0, inkRight = 0;
    // Counts dark pixels (gray below 128) right of x = 45 or elsewhere; rows from 108 down add
    // nothing, keeping the anchor line out of both counts.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 60; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (x > 45 ? inkRight : inkAbove) += (y < 108);
    EXPECT_GT(inkAbove, 20);
    EXPECT_EQ(inkRight, 0);
}

TEST(CopyPicture, PutsTheBitmapAsTheOnlyContent)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Text placed first shows that the copy replaces it rather than adding the bitmap beside it.
    clipboard->setText(QStringLiteral("old"));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CopyPictureToClipboard(picture);
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), QSize(300, 200));
    EXPECT_FALSE(clipboard->mimeData()->hasText());
}


TEST(PrintAt, PrintsAtThePositionAndMovesToTheNextLine)
{
    RecordingPageSurface page;
    page.setFontSize(20); // 240 twips a line
    PrintAt(page, 1440, 720, QStringLiteral("Operator:"));
    page.Print(QStringLiteral("next"));
    ASSERT_EQ(page.texts.size(), 2);
    EXPECT_EQ(page.texts[0].x, 1440);
    EXPECT_EQ(page.texts[0].y, 720);
    EXPECT_EQ(page.texts[1].x, 0);
    // The second print starts a line below: 720 + 240 = 960 at x = 0, leaving CurrentY at 960 +
    // 240 = 1200.
    EXPECT_EQ(page.texts[1].y, 960);
    EXPECT_EQ(page.CurrentY, 1200);
}
