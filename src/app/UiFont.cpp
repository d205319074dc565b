/*
 * Chooses the interface font from a locale: GetLanguageId gives the id, and InitLanguageFont turns
 * it into name and size.
 */
#include "app/UiFont.h"

namespace halvex {

int GetLanguageId(const QLocale &locale)
{
    const bool simplifiedChinese = locale.language() == QLocale::Chinese
                                   && locale.script() == QLocale::SimplifiedChineseScript;
    return simplifiedChinese ? 0 : 2;
}

UiFont InitLanguageFont(const QLocale &locale)
{
    UiFont font;
    // Id 2 covers every locale except Chinese in simplified script.
    if (GetLanguageId(locale) == 2) {
        font.UiFontName = QStringLiteral("MS UI Gothic");
        font.UiFontSize = 10;
    } else {
        font.UiFontName = QStringLiteral("Verdana");
        font.UiFontSize = 9;
    }
    font.UiFontCharset = 1;
    return font;
}

} // namespace halvex
