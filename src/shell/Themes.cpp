#include "shell/Themes.h"

#include "documents/common/LazyIcon.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace halvex {
namespace {

struct Theme {
    const char *name;
    const char *style;
    QRgb window;
    QRgb button;
    QRgb highlight;
};

constexpr Theme kThemes[kThemeCount] = {
    {"Office 2000", "Windows", 0xffd4d0c8, 0xffd4d0c8, 0xff0a246a},
    {"Office XP", "Fusion", 0xffeeede5, 0xfff5f4ee, 0xff316ac5},
    {"Office 2003", "Fusion", 0xffdde8f6, 0xffe3efff, 0xff3169c6},
    {"Windows XP", "Fusion", 0xffece9d8, 0xfff4f3ee, 0xff316ac5},
    {"Whidbev", "Fusion", 0xfff0efe8, 0xfffcfcf9, 0xff4a7dc7},
    {"Office 2007", "Fusion", 0xffd5e4f2, 0xffe4effa, 0xffffbd5b},
    {"Ribbon", "Fusion", 0xfff3f6fb, 0xffffffff, 0xff3d7bd9},
};

// A theme's Qt style whose bar extension buttons (shown only when a menu or tool bar runs out of
// room) take their arrow pictures when first shown: reading the style's picture file makes Qt
// load every image-format plugin to ask which one reads it, and each bar makes such a button.
class ThemeStyle final : public QProxyStyle {
public:
    explicit ThemeStyle(QStyle *style)
        : QProxyStyle(style)
    {
    }

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(standardIcon, option, widget);
        QStyleOption direction; // the arrows point with the layout direction
        direction.direction = option ? option->direction : QGuiApplication::layoutDirection();
        const QPointer<QStyle> base(baseStyle());
        return LazyIcon(
            [base, standardIcon, direction] {
                const QStyle *style = base ? base.data() : QApplication::style();
                return style->standardIcon(standardIcon, &direction);
            },
            false);
    }
};

} // namespace

QString ThemeName(int menuStyle)
{
    return menuStyle >= 0 && menuStyle < kThemeCount ? QString::fromLatin1(kThemes[menuStyle].name) : QString();
}

void ApplyMenuStyle(int menuStyle)
{
    if (menuStyle < 0 || menuStyle >= kThemeCount)
        return;
    const Theme &theme = kThemes[menuStyle];
    if (QStyle *style = QStyleFactory::create(QLatin1String(theme.style)))
        QApplication::setStyle(new ThemeStyle(style));
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(theme.window));
    palette.setColor(QPalette::Button, QColor(theme.button));
    palette.setColor(QPalette::Highlight, QColor(theme.highlight));
    QApplication::setPalette(palette);
}

} // namespace halvex
