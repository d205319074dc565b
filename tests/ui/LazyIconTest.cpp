#include "documents/common/LazyIcon.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace halvex {
namespace {

QIcon Filled(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// The picture is made once, on the first question that needs it; a picture known to exist is
// not made to say that the icon is not null.
TEST(LazyIconTest, MakesThePictureOnceWhenFirstAskedFor)
{
    const struct {
        bool knownPresent;
        bool madeByIsNull;
    } cases[] = {{true, false}, {false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knownPresent);
        int made = 0;
        const QIcon icon = LazyIcon([&made] { ++made; return Filled(16); }, c.knownPresent);
        EXPECT_EQ(made, 0);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(made, c.madeByIsNull ? 1 : 0);
        EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        EXPECT_EQ(made, 1);
    }
}

TEST(LazyIconTest, AnEmptyPictureIsNull)
{
    EXPECT_TRUE(LazyIcon([] { return QIcon(); }, false).isNull());
}

} // namespace
} // namespace halvex
