#pragma once

#include <QLocale>
#include <QString>

namespace halvex {

// The user-interface font, chosen once at start-up from the system locale and used by every
// window, the command bars, the status bar and the printer.
struct UiFont {
    QString UiFontName;
    int UiFontSize = 9;    // points
    int UiFontCharset = 1; // the system's default character set
};

// 0 for the Chinese locales with simplified script, 2 for every other locale.
[[nodiscard]] int GetLanguageId(const QLocale &locale);
[[nodiscard]] UiFont InitLanguageFont(const QLocale &locale);

} // namespace halvex
