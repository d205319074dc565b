/*
 * Writes the desktop registration of the program's data file types under a data folder: one
 * shared-mime-info package listing every registered type, one desktop entry naming all their MIME
 * types, and one SVG icon per type. RegisterFileTypes builds every file's path and bytes first,
 * then hands each to writeFile, which touches a file only when its bytes differ. The icon name
 * derived from the MIME type links the package's icon element to the icon file's name. The
 * desktop's cache tools run only when at least one file was rewritten.
 */
#include "app/FileTypeRegistration.h"

#include "app/DesktopDatabaseTools.h"
#include "app/TempFileCommit.h"

#include <QDir>
#include <QStringList>

#include <utility>
#include <vector>

namespace halvex {
namespace {

enum class Written { Unchanged, Changed, Failed };

// Writes the file only when its content differs from data.
Written writeFile(const QString &path, const QByteArray &data)
{
    // The sizes are compared before readAll, so a file of another length is rewritten without
    // reading it; a file that cannot be opened counts as different.
    QFile present(path);
    if (present.open(QIODevice::ReadOnly) && present.size() == data.size() && present.readAll() == data)
        return Written::Unchanged;
    // Creates any missing parent folders first, since a fresh data home may lack mime/packages,
    // applications or the icon folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteWholeFile(path, data) ? Written::Changed : Written::Failed;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString iconName(const FileTypeEntry &entry)
{
    // Icon themes name MIME icons with a dash for the slash, so "application/x-halvex-wls" gives
    // "application-x-halvex-wls", which is also the SVG file's base name.
    return MimeTypeName(entry).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QByteArray mimePackage()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileTypeEntry &e : kRegisteredFileTypes) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <icon name=\"%3\"/>\n"
                              "    <glob pattern=\"*%4\"/>\n"
                              "  </mime-type>\n")
                   .arg(MimeTypeName(e), xmlEscaped(QLatin1String(e.description)), iconName(e),
                        QLatin1String(e.extension));
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

QByteArray desktopEntry(const QString &programPath)
{
    QStringList mimeTypes;
    for (const FileTypeEntry &e : kRegisteredFileTypes)
        mimeTypes << MimeTypeName(e);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Halvex Basic\n"
                                        "Comment=UV-Vis spectrophotometer control and data\n"
                                        "Exec=%1\n"
                                        "Icon=%2\n"
                                        "Terminal=false\n"
                                        "Categories=Science;\n"
                                        "MimeType=%3;\n")
                             .arg(DesktopExecLine(programPath), QLatin1String(kDesktopFileId),
                                  mimeTypes.join(QLatin1Char(';')));
    return text.toUtf8();
}

// A document icon with the type's extension; the colour tells the icon index apart.
QByteArray fileTypeIcon(const FileTypeEntry &entry)
{
    // Nine colours, so iconIndex % 9 always picks one, whatever the index.
    static const char *const colours[] = {"#2e7d32", "#6a1b9a", "#9e9e9e", "#ef6c00", "#1565c0",
                                          "#00838f", "#9e9e9e", "#c62828", "#4e342e"};
    // Drops the leading dot and upper-cases: ".wls" is drawn as "WLS".
    const QString ext = QString::fromLatin1(entry.extension).mid(1).toUpper();
    const QString svg = QStringLiteral(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n"
                            "  <path d=\"M10 4h20l10 10v30H10z\" fill=\"#fafafa\" stroke=\"#616161\" stroke-width=\"2\"/>\n"
                            "  <path d=\"M30 4v10h10\" fill=\"none\" stroke=\"#616161\" stroke-width=\"2\"/>\n"
                            "  <path d=\"M14 30c4-14 8-14 10-4s6 10 10-8\" fill=\"none\" stroke=\"%1\" stroke-width=\"2.5\"/>\n"
                            "  <rect x=\"6\" y=\"34\" width=\"28\" height=\"11\" rx=\"2\" fill=\"%1\"/>\n"
                            "  <text x=\"20\" y=\"43\" font-family=\"sans-serif\" font-size=\"9\" font-weight=\"bold\" "
                            "fill=\"#ffffff\" text-anchor=\"middle\">%2</text>\n"
                            "</svg>\n")
                            .arg(QLatin1String(colours[entry.iconIndex % 9]), ext);
    return svg.toUtf8();
}

} // namespace

QString MimeTypeName(const FileTypeEntry &entry)
{
    // mid(1) drops the extension's leading dot.
    return QStringLiteral("application/x-halvex-") + QLatin1String(entry.extension).mid(1);
}

QString DesktopExecLine(const QString &programPath)
{
    QString quoted;
    // Inside the quotes each of " ` $ is preceded by two backslashes and each backslash becomes
    // four: the quoting rule's escape, doubled again by the string escaping of desktop-entry
    // values.
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1String("\\\\");
        else if (c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\\\");
        quoted += c;
    }
    // %f hands the opened file's path to the program as its one argument.
    return QLatin1Char('"') + quoted + QLatin1String("\" %f");
}

bool RegisterFileTypes(const QString &programPath, const QString &dataHome, DesktopDatabaseTools *tools)
{
    const QDir home(dataHome);
    std::vector<std::pair<QString, QByteArray>> files;
    files.emplace_back(home.filePath(QStringLiteral("mime/packages/halvex.xml")), mimePackage());
    files.emplace_back(home.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(kDesktopFileId))),
                       desktopEntry(programPath));
    for (const FileTypeEntry &e : kRegisteredFileTypes)
        files.emplace_back(home.filePath(QStringLiteral("icons/hicolor/scalable/mimetypes/%1.svg").arg(iconName(e))),
                           fileTypeIcon(e));
    bool ok = true;
    bool changed = false;
    for (const auto &[path, data] : files) {
        const Written result = writeFile(path, data);
        // A failure does not end the loop: the remaining files are still written, and ok stays
        // false.
        ok = ok && result != Written::Failed;
        changed = changed || result == Written::Changed;
    }
    // The desktop's caches are rebuilt only when a registration file changed.
    if (tools && changed) {
        // Each tool rebuilds the cache of the folder just written.
        tools->start(QStringLiteral("update-mime-database"), home.filePath(QStringLiteral("mime")));
        tools->start(QStringLiteral("update-desktop-database"), home.filePath(QStringLiteral("applications")));
    }
    return ok;
}

} // namespace halvex
