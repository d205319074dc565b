#pragma once

#include <QString>

class QWidget;

namespace halvex {

class CommonDialog;

// True when no file exists at the path, or the user answered Yes to replacing it.
[[nodiscard]] bool ConfirmOverwrite(CommonDialog &dialogs, QWidget *window, const QString &path);

// The file of an export: the save dialog proposes the window caption with the extension, the
// extension is appended to a chosen name that does not end in it (exact comparison), and an
// existing file is replaced only after the overwrite question. Empty when the export is to end
// (cancelled, empty name, or not Yes). The old file stays until the new one is complete.
[[nodiscard]] QString ChooseExportPath(CommonDialog &dialogs, QWidget *window, const QString &extension,
                                       const QString &filter);

} // namespace halvex
