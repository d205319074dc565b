#include "shell/CommandIcons.h"

#include "shell/CommandLayout.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>

namespace halvex {
namespace {

// Installed by the scripts; it carries full-colour pictures of the standard names.
const char *const kFallbackTheme = "Adwaita";

const QHash<int, QString> &themeNames()
{
    static const QHash<int, QString> names = {
        {102, QStringLiteral("document-new")},      {109, QStringLiteral("document-open")},
        {110, QStringLiteral("document-save")},     {116, QStringLiteral("document-print")},
        {118, QStringLiteral("image-x-generic")},   {119, QStringLiteral("x-office-spreadsheet")},
        {120, QStringLiteral("text-x-generic")},    {304, QStringLiteral("media-playback-start")},
        {305, QStringLiteral("media-playback-stop")}, {313, QStringLiteral("edit-delete")},
        {316, QStringLiteral("preferences-system")}, {317, QStringLiteral("edit-copy")},
        {330, QStringLiteral("zoom-out")},          {331, QStringLiteral("zoom-in")},
        {332, QStringLiteral("zoom-fit-best")},     {602, QStringLiteral("help-contents")},
        {603, QStringLiteral("help-about")},
    };
    return names;
}

// The program's own drawing of a command, rendered sharp at the size and at twice the size.
QIcon drawnIcon(int number, int size)
{
    QSvgRenderer renderer(QStringLiteral(":/icons/command-%1.svg").arg(number));
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(int(size * ratio), int(size * ratio));
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QString CommandThemeName(int number)
{
    return themeNames().value(number);
}

// Qt looks in no theme at all when the desktop names none, and some platforms search no system
// folder; a named theme that lacks a picture hands over to the fallback.
void UseIconThemeFallback()
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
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
