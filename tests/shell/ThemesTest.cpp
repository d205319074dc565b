/*
 * Applies each theme in turn and checks that its proxy style gives the same 16-pixel icon as its
 * base style for both toolbar extension arrows, in both layout directions.
 */
#include "shell/Themes.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace halvex {
namespace {

QImage Picture(const QIcon &icon)
{
    // Both pictures go through this same conversion, so they are compared at one size and in one
    // pixel format.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every theme's bars show the arrows of the theme's Qt style on their extension buttons, in
// both layout directions.
TEST(ThemesTest, ExtensionButtonsShowTheStyleArrows)
{
    for (int theme = 0; theme < kThemeCount; ++theme) {
        SCOPED_TRACE(theme);
        ApplyMenuStyle(theme);
        const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
        // The case stops here without a proxy, since the comparison below needs its base style.
        ASSERT_NE(style, nullptr);
        for (const QStyle::StandardPixmap arrow :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                QStyleOption option;
                option.direction = direction;
                const QImage shown = Picture(style->standardIcon(arrow, &option));
                EXPECT_FALSE(shown.isNull());
                EXPECT_EQ(shown, Picture(style->baseStyle()->standardIcon(arrow, &option)));
            }
        }
    }
}

} // namespace
} // namespace halvex
