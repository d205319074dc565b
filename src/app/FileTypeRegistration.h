#pragma once

#include <QString>

namespace halvex {

class DesktopDatabaseTools;

// One registered data-file type.
struct FileTypeEntry {
    const char *extension;   // ".tis"
    const char *identifier;  // "TIS_File"
    const char *description; // "Kinetics File"
    int iconIndex;
};

inline constexpr FileTypeEntry kRegisteredFileTypes[] = {
    {".tis", "TIS_File", "Kinetics File", 5},
    {".wls", "WLS_File", "Wavelength Scan File", 7},
    {".qua", "QUA_File", "Quantitation File", 4},
    {".mul", "MUL_File", "Multi Wavelength File", 1},
    {".dna", "DNA_File", "DNA/Potein File", 0},
    {".bas", "BAS_File", "Photometry File", 3},
    {".bsl", "BSL_File", "System Baseline File", 8},
};

inline constexpr char kDesktopFileId[] = "org.halvex.Halvex";

// MIME type name of a registered extension: ".wls" -> "application/x-halvex-wls".
[[nodiscard]] QString MimeTypeName(const FileTypeEntry &entry);

// The Exec value of the desktop entry: the program path quoted as the desktop-entry rules
// require, then %f.
[[nodiscard]] QString DesktopExecLine(const QString &programPath);

// Registers the data file types with the desktop under dataHome ($XDG_DATA_HOME): a
// shared-mime-info package with one glob per extension, a desktop entry that opens them with
// the program, and a file-type icon per type in the hicolor theme. A file is written only
// when its content differs from what it holds. When `tools` is given and a file was written,
// update-mime-database and update-desktop-database are started through it (where installed).
// Errors are skipped: a row that cannot be written does not stop the others. Returns whether
// every file now holds its content.
bool RegisterFileTypes(const QString &programPath, const QString &dataHome, DesktopDatabaseTools *tools);

} // namespace halvex
