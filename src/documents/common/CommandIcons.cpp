#include "documents/common/CommandIcons.h"

#include "documents/common/LazyIcon.h"

#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace halvex {

const std::vector<int> &ImageListBig()
{
    static const std::vector<int> images = {121, 102, 104, 105, 106, 107, 108, 110, 109, 116, 302, 0,   303, 304, 330,
                                            331, 332, 306, 317, 305, 318, 307, 308, 0,   312, 316, 313, 314, 315, 402,
                                            403, 404, 405, 406, 407, 408, 409, 410, 602, 603, 502, 503, 504, 604};
    return images;
}

const std::vector<int> &ImageListSmall()
{
    static const std::vector<int> images = {102, 104, 105, 121, 107, 108, 109, 110, 116, 118, 119, 120,
                                            106, 302, 303, 304, 305, 307, 319, 306, 318, 308, 309, 310,
                                            312, 313, 314, 315, 317, 316, 330, 331, 332, 402, 403, 405,
                                            404, 406, 407, 408, 409, 410, 502, 504, 503, 602, 603};
    return images;
}

namespace {

// Installed by the scripts; it carries full-colour pictures of the standard names.
const char *const kFallbackTheme = "Adwaita";

const QHash<int, QString> &themeNames()
{
    static const QHash<int, QString> names = {
        {102, QStringLiteral("document-new")},      {109, QStringLiteral("document-open")},
        {110, QStringLiteral("document-save")},     {116, QStringLiteral("document-print")},
        {118, QStringLiteral("image-x-generic")},   {119, QStringLiteral("x-office-spreadsheet")},
        {120, QStringLiteral("text-x-generic")},    {305, QStringLiteral("media-playback-stop")},
        {313, QStringLiteral("edit-delete")},       {316, QStringLiteral("preferences-system")},
        {317, QStringLiteral("edit-copy")},         {330, QStringLiteral("zoom-out")},
        {331, QStringLiteral("zoom-in")},           {332, QStringLiteral("zoom-fit-best")},
        {602, QStringLiteral("help-contents")},     {603, QStringLiteral("help-about")},
    };
    return names;
}

// The program's own drawing of a command, rendered sharp at the size and at twice the size. The
// SVG icon engine draws it: its library loads when the first drawing is shown, not at start-up.
QIcon renderedIcon(const QString &path, int size)
{
    const QIcon drawing(path);
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap pixmap = drawing.pixmap(QSize(size, size), ratio);
        if (pixmap.isNull())
            return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon drawnIcon(int number, int size)
{
    QString path = QStringLiteral(":/icons/command-%1.svg").arg(number);
    if (!QFile::exists(path))
        return {};
    // Rendered when first shown: the main window makes every command's action at start-up,
    // and most of their pictures are not shown then (menus, hidden bars).
    return LazyIcon([path = std::move(path), size] { return renderedIcon(path, size); }, true);
}

} // namespace

QString CommandThemeName(int number)
{
    return themeNames().value(number);
}

// Qt looks in no theme at all when the desktop names none, and some platforms search no system
// folder; a named theme that lacks a picture hands over to the fallback. The bare base theme
// "hicolor", which desktops without a theme name, holds none of the standard pictures: looking
// through all its folders (uncached in the user's data folder) for each of them before the
// fallback costs thousands of file look-ups at start-up, so the fallback takes its place.
void UseIconThemeFallback()
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QLatin1String(kFallbackTheme));
    QIcon::setFallbackThemeName(QLatin1String(kFallbackTheme)); // in place of the bare "hicolor"
}

QIcon CommandIcon(int number, bool big)
{
    const std::vector<int> &list = big ? ImageListBig() : ImageListSmall();
    if (number <= 0 || std::find(list.begin(), list.end(), number) == list.end())
        return {};
    const QString themeName = CommandThemeName(number);
    if (!themeName.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(themeName);
        if (!themed.isNull())
            return themed;
    }
    return drawnIcon(number, big ? 32 : 16);
}

} // namespace halvex
