#pragma once

#include <QString>

class QPrinter;

namespace halvex {

class CommonDialog;
class Settings;
struct ExportFormats;

// What a document window needs from the program around it; the main window implements it.
// The shared window code reaches the shell only through this.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    [[nodiscard]] virtual CommonDialog &commonDialog() = 0;
    [[nodiscard]] virtual Settings &settings() = 0;
    // The printer that reports print on, as the printer set-up left it.
    [[nodiscard]] virtual QPrinter &printer() = 0;
    // The wavelength, absorbance and %T display formats of the options.
    [[nodiscard]] virtual ExportFormats numberFormats() const = 0;
    // The progress text of a long export in the status bar ("" clears it).
    virtual void StatusBarPercent(const QString &percentStatus) = 0;
    // Opens a finished export (a spreadsheet) with the desktop's default application.
    virtual void openExportedFile(const QString &path) = 0;
    // The folder a save or export dialog starts in when its document has no folder of its own:
    // the last one used, remembered for the session.
    [[nodiscard]] virtual QString lastUsedFolder() const = 0;
    virtual void setLastUsedFolder(const QString &folder) = 0;
    // Whether any document window holds its busy state (no instrument action may start then).
    [[nodiscard]] virtual bool anyDocumentBusy() const = 0;
};

} // namespace halvex
