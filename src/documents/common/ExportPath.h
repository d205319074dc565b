#pragma once

#include <QString>

class QWidget;

namespace halvex {

class CommonDialog;
class DocumentHost;
struct PlainKey;

// The name with the extension appended, unless it already ends with it (exact comparison).
[[nodiscard]] QString WithExtension(const QString &name, const QString &extension);

// The longest file name the file systems take, in bytes of the file-name encoding.
constexpr int kMaxFileNameBytes = 255;

// The file name a save dialog proposes for a window caption: the caption with the extension,
// the caption cut at the end of a whole character where both together would be longer than a
// file name may be.
[[nodiscard]] QString ProposedFileName(const QString &caption, const QString &extension);

// The message of a refused or failed save: the program's message, then the file and the
// system's reason on a line of their own.
[[nodiscard]] QString FileErrorText(const QString &message, const QString &path, int systemError);

// True when no file exists at the path, or the user answered Yes to replacing it.
[[nodiscard]] bool ConfirmOverwrite(CommonDialog &dialogs, QWidget *window, const QString &path);

// The folder a document's save and export dialogs start in: the folder of its file, else the
// last folder used.
[[nodiscard]] QString StartFolder(const DocumentHost &host, const QString &documentPath);

// The file of an export: the save dialog proposes the window caption with the extension in the
// start folder (ProposedFileName), the extension is appended to a chosen name that does not end in it (exact
// comparison), and an existing file is replaced only after the overwrite question. Empty when the
// export is to end (cancelled, empty name, or not Yes). The old file stays until the new one is
// complete.
[[nodiscard]] QString ChooseExportPath(DocumentHost &host, QWidget *window, const QString &documentPath,
                                       const QString &extension, const QString &filter);

// The save-as road of a document file: the dialog, titled "Save As - " and the caption, proposes
// the document's file, or the caption with the extension in the start folder (then remembered
// under filePathKey); the extension rule and the overwrite question as for exports; the chosen
// path is remembered under filePathKey. Empty when the save is to end.
[[nodiscard]] QString ChooseSaveAsPath(DocumentHost &host, QWidget *window, const QString &documentPath,
                                       const QString &extension, const QString &filter, const PlainKey &filePathKey);

// The same with the proposed caption remembered under proposedPathKey and the chosen path
// under chosenPathKey.
[[nodiscard]] QString ChooseSaveAsPath(DocumentHost &host, QWidget *window, const QString &documentPath,
                                       const QString &extension, const QString &filter,
                                       const PlainKey &proposedPathKey, const PlainKey &chosenPathKey);

// Save: the document's own file when it has the extension, else the save-as road.
[[nodiscard]] QString ChooseSavePath(DocumentHost &host, QWidget *window, const QString &documentPath,
                                     const QString &extension, const QString &filter, const PlainKey &filePathKey);

} // namespace halvex
