#include "documents/common/CommandIcons.h"
#include "shell/CommandLayout.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Share of the icon's pixels that are drawn (not transparent).
double DrawnShare(const QIcon &icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return image.isNull() ? 0.0 : double(drawn) / (image.width() * image.height());
}

// Every image of both lists is a picture at its size: common commands from the icon theme
// (the installed fallback where the desktop sets none), the others drawn by the program.
TEST(CommandIconsTest, EveryListedCommandHasAPictureAtItsSize)
{
    UseIconThemeFallback();
    for (const bool big : {false, true}) {
        const int size = big ? 32 : 16;
        for (const int number : big ? ImageListBig() : ImageListSmall()) {
            if (number == 0)
                continue;
            const QIcon icon = CommandIcon(number, big);
            ASSERT_FALSE(icon.isNull()) << number;
            EXPECT_GT(DrawnShare(icon, size), 0.1) << number << " at " << size;
            if (CommandThemeName(number).isEmpty()) {
                EXPECT_FALSE(icon.availableSizes().isEmpty()) << number << " has no drawing";
            }
        }
    }
}

// Share of the drawn pixels of the icon in `mode` that carry a clear colour (not grey).
double ColouredShare(const QIcon &icon, int size, QIcon::Mode mode)
{
    const QImage image = icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(image.pixel(x, y));
            if (pixel.alpha() < 128)
                continue;
            ++drawn;
            coloured += pixel.hsvSaturation() > 100 ? 1 : 0;
        }
    return drawn == 0 ? 0.0 : double(coloured) / drawn;
}

// Start Test reads as enabled at a glance: its own colour when enabled, grey only when greyed.
TEST(CommandIconsTest, StartTestHasItsOwnColourAndGreysWhenDisabled)
{
    UseIconThemeFallback();
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "small");
        const int size = big ? 32 : 16;
        const QIcon icon = CommandIcon(304, big);
        EXPECT_GT(ColouredShare(icon, size, QIcon::Normal), 0.5);
        EXPECT_LT(ColouredShare(icon, size, QIcon::Disabled), 0.05);
    }
}

TEST(CommandIconsTest, NumbersOutsideAListHaveNoPicture)
{
    const struct {
        int number;
        bool big;
    } cases[] = {{309, true}, {310, true}, {319, true}, {118, true}, {604, false}, {111, false}, {0, true}};
    for (const auto &c : cases)
        EXPECT_TRUE(CommandIcon(c.number, c.big).isNull()) << c.number << (c.big ? " big" : " small");
}

} // namespace
} // namespace halvex
