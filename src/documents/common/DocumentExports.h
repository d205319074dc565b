#pragma once

#include "documents/common/BusyGuard.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QWidget;

namespace halvex {

class DocumentHost;
class LostCharacters;
class PageSurface;
struct TextFile;

// The exports and the printed report of one window, each one long action under the window's
// busy state: a second one is refused while one runs, and the window refuses to close. Each
// asks for its file (starting in the document's folder or the last one used), writes it
// whole or leaves the old file, and shows its own failure text. Windows without a curve use
// them as well.
class DocumentExports {
public:
    // The progress of a long write: status texts such as "10%", "" at the end.
    using Progress = std::function<void(const QString &text)>;

    DocumentExports(DocumentHost &host, QWidget &window, BusyState &busy);

    // The file the window shows; its folder is where the dialogs start.
    void setDocumentPath(const QString &path) { m_documentPath = path; }
    [[nodiscard]] const QString &documentPath() const { return m_documentPath; }
    [[nodiscard]] bool isBusy() const { return m_busy.isBusy(); }

    void copyPicture(const QImage &picture);
    void exportBitmap(const QImage &picture);
    // A text file built by the window; characters that the code page lacked are said once.
    void exportText(const std::function<TextFile()> &build);
    // A spreadsheet written by the window's writer, its progress in the status bar; the
    // finished file opens in the desktop's application. A failed write shows failureText.
    void exportSpreadsheet(const std::function<bool(const QString &path, const Progress &progress)> &write,
                           const QString &failureText = QStringLiteral("Output xls File Error!"));
    // One print job of the window's report, printed where Printer Setup chose; the body gets
    // the program's title for the report head.
    void print(const std::function<void(PageSurface &page, const QString &productName)> &body);

    // Says which characters a saved file or an export could not store (nothing when none).
    void sayLostCharacters(const LostCharacters &lost);

private:
    void exportFile(const QString &extension, const QString &filter, const std::function<bool(const QString &path)> &write);
    void information(const QString &text);

    DocumentHost &m_host;
    QWidget &m_window;
    BusyState &m_busy;
    QString m_documentPath;
};

// The spreadsheet filter of the save dialog: the program's form with the .xlsx pattern.
[[nodiscard]] QString SheetFilter();

// A picture as the spreadsheet embeds it: PNG at 96 dpi, so the sheet's pixel size is the picture's.
[[nodiscard]] QByteArray SheetPicturePng(const QImage &picture);

} // namespace halvex
