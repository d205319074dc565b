#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTemporaryDir;

namespace halvex {

class DocumentWindow;
class FrmMain;

namespace bench {

// A document kind the benchmarks write files of: its name and a writer of a file holding
// `records` records (points for the two scans) into the folder; empty when it failed.
struct DocumentKind {
    const char *name;
    int fewest;   // the small size the benchmarks set against
    int most;     // the large one
    QString (*write)(const QTemporaryDir &dir, int records);
    bool printsReport; // its window has a print command
};

// Every kind of data file the open road takes: wavelength scan, processed spectrum, time scan,
// photometry, multi-wavelength, DNA/protein and quantitation.
[[nodiscard]] const std::vector<DocumentKind> &DocumentKinds();

// A main window without an instrument, with scripted dialogs, every document kind and the
// smoothing and derivative windows registered, shown at 1200 x 800.
[[nodiscard]] std::unique_ptr<FrmMain> MakeBenchMainWindow(const QTemporaryDir &dir);

// Closes every document window of the main window, deletes them and runs what the close posted.
void CloseDocuments(FrmMain &main);

// Readies a document command that writes a file: the document's window made the active one, as
// the command finds it, with what that posted run, no file at `path`, and the scripted save dialog
// giving `path`.
void ReadyToWrite(FrmMain &main, DocumentWindow &doc, const QString &path);

// Runs what the event loop was posted (and what that posts in turn), as the loop would before
// the user sees the result.
void RunPostedWork();

} // namespace bench
} // namespace halvex
