/*
 * Chooses the files that document saves and exports write to. A proposed name comes from the
 * window caption, kept within the file-name byte limit, and a start folder comes from the
 * document's own file or the last used one. ChooseSavePath falls back to ChooseSaveAsPath. Both
 * save-as forms and ChooseExportPath end in AskForPath, which shows the host's save dialog,
 * appends the extension, remembers the folder and asks about overwriting.
 */
#include "documents/common/ExportPath.h"

#include "app/CommonDialog.h"
#include "app/InputRelay.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>

namespace halvex {

QString WithExtension(const QString &name, const QString &extension)
{
    return name.endsWith(extension) ? name : name + extension;
}

QString ProposedFileName(const QString &caption, const QString &extension)
{
    const QString whole = WithExtension(caption, extension);
    // These are the bytes left for the stem once the encoded extension is counted: with ".txt"
    // that is 255 - 4 = 251.
    const qsizetype room = kMaxFileNameBytes - QFile::encodeName(extension).size();
    const QString stem = whole.chopped(extension.size());
    if (QFile::encodeName(stem).size() <= room)
        return whole;
    // The stem is too long, so the loop steps back over whole characters (graphemes) from its end
    // until the encoded stem fits, and no character is split. For example, a 300-letter ASCII
    // caption keeps 251 letters and ends as 255 bytes with ".txt".
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, stem);
    characters.toEnd();
    qsizetype end = characters.toPreviousBoundary();
    while (end > 0 && QFile::encodeName(stem.left(end)).size() > room)
        end = characters.toPreviousBoundary();
    // Where no boundary leaves a stem that fits, end ends at zero or below and the name is the
    // extension alone.
    return stem.left(std::max<qsizetype>(end, 0)) + extension;
}

QString FileErrorText(const QString &message, const QString &path, int systemError)
{
    // qt_error_string turns the system error number into its text; the CRLF puts the path and that
    // reason on a line of their own.
    return message + QStringLiteral("\r\n") + path + QStringLiteral(": ") + qt_error_string(systemError) + QLatin1Char('.');
}

namespace {

// Asks for the file, applies the extension rule and the overwrite question, and remembers the
// chosen folder for the next dialog.
QString AskForPath(DocumentHost &host, QWidget *window, const QString &title, const QString &proposed,
                   const QString &extension, const QString &filter)
{
    // Keys typed right after the name's Return wait for the overwrite question.
    const InputRelay::QuestionsInARow questions;
    const QString chosen = host.commonDialog().saveFileName(window, title, filter, proposed);
    if (chosen.isEmpty())
        return {};
    const QString path = WithExtension(chosen, extension);
    // The folder is remembered before the overwrite question, so it becomes the next start folder
    // even when the answer is No.
    host.setLastUsedFolder(QFileInfo(path).absolutePath());
    return ConfirmOverwrite(host.commonDialog(), window, path) ? path : QString();
}

} // namespace

bool ConfirmOverwrite(CommonDialog &dialogs, QWidget *window, const QString &path)
{
    // The question is asked only when a file already exists at the path, and it is captioned with
    // the window title.
    return !QFileInfo::exists(path)
           || dialogs.question(window, window->windowTitle(), path + ResString(1212), CommonDialog::Buttons::YesNo,
                               CommonDialog::Icon::Information)
                  == CommonDialog::Answer::Yes;
}

QString StartFolder(const DocumentHost &host, const QString &documentPath)
{
    const QString own = GetFilePath(documentPath);
    return own.isEmpty() ? host.lastUsedFolder() : own;
}

QString ChooseExportPath(DocumentHost &host, QWidget *window, const QString &documentPath, const QString &extension,
                         const QString &filter)
{
    const QString proposed = QDir(StartFolder(host, documentPath)).filePath(ProposedFileName(window->windowTitle(), extension));
    return AskForPath(host, window, QString(), proposed, extension, filter);
}

QString ChooseSaveAsPath(DocumentHost &host, QWidget *window, const QString &documentPath, const QString &extension,
                         const QString &filter, const PlainKey &filePathKey)
{
    return ChooseSaveAsPath(host, window, documentPath, extension, filter, filePathKey, filePathKey);
}

QString ChooseSaveAsPath(DocumentHost &host, QWidget *window, const QString &documentPath, const QString &extension,
                         const QString &filter, const PlainKey &proposedPathKey, const PlainKey &chosenPathKey)
{
    // A document with a file proposes that file; only a document without one gets a name built
    // from its caption, and only that name is written under proposedPathKey.
    QString proposed = documentPath;
    if (proposed.isEmpty()) {
        proposed = QDir(StartFolder(host, documentPath)).filePath(ProposedFileName(window->windowTitle(), extension));
        host.settings().write(proposedPathKey, proposed);
    }
    // The dialog names the document it saves, so that no name meant for one document goes to
    // another where several ask in turn (the program's end).
    QString title = TitleText(ResString(111));
    if (!window->windowTitle().isEmpty())
        title += QStringLiteral(" - ") + window->windowTitle();
    // The extension is appended to the proposal too, so a document file lacking it is proposed
    // with it.
    const QString path = AskForPath(host, window, title, WithExtension(proposed, extension), extension, filter);
    if (!path.isEmpty())
        host.settings().write(chosenPathKey, path);
    return path;
}

QString ChooseSavePath(DocumentHost &host, QWidget *window, const QString &documentPath, const QString &extension,
                       const QString &filter, const PlainKey &filePathKey)
{
    // The own file is reused only when it already ends with this extension; a document read from a
    // file with another extension goes through the dialog instead.
    if (!documentPath.isEmpty() && documentPath.endsWith(extension))
        return documentPath;
    return ChooseSaveAsPath(host, window, documentPath, extension, filter, filePathKey);
}

} // namespace halvex
