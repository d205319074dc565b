/*
 * The export and print actions of one window, each first taking the window's busy state, so a
 * second action is refused while one runs. exportFile carries the bitmap and text exports: it
 * chooses the path, writes, handles the events that came meanwhile, then reports a failure. The
 * spreadsheet export follows the same steps, adding an early replace check, progress in the status
 * bar and the finished file opened on the desktop.
 */
#include "documents/common/DocumentExports.h"

#include "app/CommonDialog.h"
#include "app/CopyPicture.h"
#include "app/EventBreaks.h"
#include "app/RunAside.h"
#include "app/TempFileCommit.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace halvex {
namespace {

// String-table numbers of the lost-characters heading, which takes the code page, and of the line
// that counts the fields left out.
constexpr int kLostCharactersString = 3451, kMoreString = 3207;
// With 13 fields, 10 are listed and the last line counts the 3 left out.
constexpr int kListedFields = 10;

// Each field with its lost characters, such as: Note: Ł (U+0141), ź (U+017A).
QString LostCharactersText(const LostCharacters &lost)
{
    QStringList lines{ResString(kLostCharactersString).arg(UserCodePage())};
    for (const LostCharacters::Field &field : lost.fields().mid(0, kListedFields)) {
        QStringList characters;
        // Going by code points keeps a character outside the basic plane whole. The hex is padded
        // to four digits, so 0x41 gives "0041" and 0x1F600 gives "1F600".
        for (const char32_t code : field.characters.toUcs4()) {
            const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            characters << QString::fromUcs4(&code, 1) + QLatin1String(" (U+") + hex + QLatin1Char(')');
        }
        lines << field.name + QLatin1String(": ") + characters.join(QLatin1String(", "));
    }
    if (lost.fields().size() > kListedFields)
        lines << ResString(kMoreString).arg(lost.fields().size() - kListedFields);
    return lines.join(QLatin1String("\r\n"));
}

// The whole file written on a thread of its own: the disk may take its time to take it.
bool WriteAside(const QString &path, const QByteArray &bytes)
{
    return RunAsideFor([&] { return WriteWholeFile(path, bytes); });
}

} // namespace

QString SheetFilter()
{
    QString filter = ResString(935);
    filter.replace(QStringLiteral("*.xls"), QStringLiteral("*.xlsx"));
    return filter;
}

DocumentExports::DocumentExports(DocumentHost &host, QWidget &window, BusyState &busy)
    : m_host(host), m_window(window), m_busy(busy)
{
}

void DocumentExports::information(const QString &text)
{
    m_host.commonDialog().information(&m_window, m_window.windowTitle(), text);
}

void DocumentExports::copyPicture(const QImage &picture)
{
    CopyPictureToClipboard(picture);
}

// One file export under the busy state: the file, then the write; a failed write is reported.
void DocumentExports::exportFile(const QString &extension, const QString &filter,
                                 const std::function<bool(const QString &path)> &write)
{
    const BusyGuard guard(m_busy);
    if (!guard.acquired())
        return;
    const QString path = ChooseExportPath(m_host, &m_window, m_documentPath, extension, filter);
    // An empty path ends the export with no message and no file.
    if (path.isEmpty())
        return;
    const bool written = write(path);
    // What came while the file was written is handled while the export still holds the window.
    EventBreaks().takeNow();
    if (!written)
        information(ResString(1213));
}

void DocumentExports::exportBitmap(const QImage &picture)
{
    // The picture is taken by reference; the lambda runs inside exportFile, before exportBitmap
    // returns.
    exportFile(QStringLiteral(".bmp"), ResString(934), [&picture](const QString &path) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded in memory first so the file is written in one piece. A failed
        // encoding skips the write and counts as a failed export.
        return picture.save(&buffer, "BMP") && WriteAside(path, bytes);
    });
}

void DocumentExports::exportText(const std::function<TextFile()> &build)
{
    exportFile(QStringLiteral(".txt"), ResString(921), [this, &build](const QString &path) {
        const TextFile file = build();
        // Lost characters are told only after the file was written; a failed write gets
        // exportFile's message alone.
        if (!WriteAside(path, file.bytes))
            return false;
        sayLostCharacters(file.lost);
        return true;
    });
}

void DocumentExports::sayLostCharacters(const LostCharacters &lost)
{
    if (!lost.isEmpty())
        information(LostCharactersText(lost));
}

void DocumentExports::exportSpreadsheet(const std::function<bool(const QString &, const Progress &)> &write,
                                        const QString &failureText)
{
    const BusyGuard guard(m_busy);
    if (!guard.acquired())
        return;
    const QString path = ChooseExportPath(m_host, &m_window, m_documentPath, QStringLiteral(".xlsx"), SheetFilter());
    if (path.isEmpty())
        return;
    if (!MayReplaceFile(path)) { // refused before the long build
        information(ResString(1213));
        return;
    }
    // The writer lets the events through as it goes; once more here, while the export holds
    // the window.
    const bool written = write(path, [this](const QString &text) { m_host.StatusBarPercent(text); });
    EventBreaks().takeNow();
    if (!written) {
        // The status bar is cleared before the failure message, so no stale percentage stays.
        m_host.StatusBarPercent(QString());
        information(failureText);
        return;
    }
    m_host.commonDialog().openWithDesktop(path);
}

void DocumentExports::print(const std::function<void(PageSurface &, const QString &)> &body)
{
    const BusyGuard guard(m_busy);
    if (!guard.acquired())
        return;
    // The name is read once and passed to the body with each call; the job's result is not used.
    const QString productName = QCoreApplication::applicationName();
    (void)RunReportJob(m_host, &m_window, [&](PageSurface &page) { body(page, productName); });
}

QByteArray SheetPicturePng(const QImage &picture)
{
    // This is a copy, so the resolution set below leaves the caller's picture unchanged.
    QImage image = picture;
    // 3780 dots per metre is 96 dpi, since 96 / 0.0254 ≈ 3779.5.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace halvex
