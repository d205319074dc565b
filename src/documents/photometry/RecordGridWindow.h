#pragma once

#include "app/Settings.h"
#include "documents/common/BusyGuard.h"
#include "documents/common/DocumentExports.h"
#include "documents/common/DocumentWindow.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCloseEvent;

namespace halvex {

class DataGrid;
class DocumentHost;
class LostCharacters;
class PageSurface;
struct ExportFormats;
struct GridSheetReport;
struct TextSection;

// One column of a record grid: header string number, width in twips and the alignment of
// its data cells; a header built from the document's data (string number 0) as its text.
struct GridColumn {
    int header;
    int widthTwips;
    Qt::Alignment alignment;
    QString headerText = {};
};

// What sets one record-grid document apart from the others: its kind, caption, file type,
// dialog filter, remembered-path key, refusal text and the columns the in-place editor opens.
struct RecordGridKind {
    int fileType = 0;            // the kind CheckFileType reports
    int captionString = 0;       // the caption the window gives itself when it loads
    QString extension;           // ".bas"
    int filterString = 0;        // the save dialog's filter
    PlainKey filePathKey{};      // "File Path" of the document's settings section
    int bitmapRefusalString = 0; // shown for a bitmap export
    std::vector<int> editableColumns;
    bool remembersOpenedPath = true; // an opened file is written to filePathKey
    std::vector<int> commandsNotCarriedOut; // greyed while the window is active
};

// Column alignments of the record grids.
inline constexpr Qt::Alignment kCentred = Qt::AlignCenter;
inline constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

// The window the record-grid documents share: one grid filling the window (row 0 the header,
// record i in row i + 1, an empty document one empty row), the in-place editor over the
// editable columns, the right-button menu of main-window commands, the modified flag with the
// save question on closing, delete, save, save as and open. A document supplies its records,
// columns and file through the protected hooks and calls Form_Load at the end of its constructor.
class RecordGridWindow : public QWidget, public DocumentWindow {
    Q_OBJECT
public:
    RecordGridWindow(DocumentHost &main, RecordGridKind kind, QWidget *parent = nullptr);
    ~RecordGridWindow() override;
    RecordGridWindow(const RecordGridWindow &) = delete;
    RecordGridWindow &operator=(const RecordGridWindow &) = delete;

    // DocumentWindow
    [[nodiscard]] int CheckFileType() const override { return m_kind.fileType; }
    [[nodiscard]] const std::vector<int> &commandsNotCarriedOut() const override { return m_kind.commandsNotCarriedOut; }
    [[nodiscard]] QString OpenFileName() const override { return m_exports.documentPath(); }
    [[nodiscard]] bool isBusy() const override { return m_busy.isBusy(); }
    [[nodiscard]] bool askToQuit() override;
    [[nodiscard]] bool asksBeforeClosing() const override { return m_modified; }
    bool mmuOpenFile(const OpenedFile &file) override;
    void mmuSaveFile() override;
    void mmuSaveAsFile() override;
    void mmuDeleteReport() override;
    void mmuFileOutputBMP() override;
    // One print job of the document's report.
    void PrintReport() override;

    // The whole report on a page surface; the program's title goes in its head.
    virtual void PrintReportOn(PageSurface &page, const QString &productName) = 0;

    [[nodiscard]] bool Modified() const { return m_modified; }
    [[nodiscard]] DataGrid &grid() { return *m_grid; }

    // Rebuilds the grid from the records in the display formats of the moment.
    void RefreshDataGrid();

protected:
    // The load steps the documents share: font, caption, not modified, no file, the
    // document's settings, the grid.
    void Form_Load();

    // The records of the document.
    [[nodiscard]] virtual int recordCount() const = 0;
    [[nodiscard]] virtual std::vector<GridColumn> gridColumns() const = 0;
    [[nodiscard]] virtual QString cellText(int record, int col, const ExportFormats &formats) const = 0;
    // The in-place editor's text for a record (the spare element after the last record when
    // the document is empty).
    virtual void storeEditedText(int record, int col, const QString &text) = 0;
    // Moves the later records down over `record` and lowers the count.
    virtual void removeRecord(int record) = 0;
    // Writes the whole document file, replacing one that exists only when complete; lists the
    // characters that the code page lacked in `lost`.
    [[nodiscard]] virtual bool writeRecords(const QString &path, LostCharacters &lost) = 0;
    // Reads a whole document file; a file it refuses changes nothing.
    [[nodiscard]] virtual bool readRecords(const OpenedFile &source) = 0;
    // Reads the document's settings section (missing keys get their defaults written back).
    virtual void LoadSettings() = 0;

    // Shows record `record`, just appended, in its row; the rest of the grid stays.
    void showAppendedRecord(int record);
    void setModified() { m_modified = true; }
    [[nodiscard]] BusyState &busyState() { return m_busy; }
    void information(int textNumber);

    // The text export: the caption and the time of the export, then the document's sections.
    void exportTextFile(const std::function<std::vector<TextSection>()> &sections);
    // The report of the documents that print a record count in the head: the head at
    // (W / 20, H / 30) in the second layout, then the table, which starts `gapRows` row heights
    // below the head box, at StartX = W / 20.
    struct CountedReportHead {
        int titleString;
        int recordCount;
        int gapRows;
    };
    void PrintCountedReport(PageSurface &page, const QString &productName, const CountedReportHead &head,
                            const std::function<void(PageSurface &page, int32_t StartX, int32_t StartY)> &table);
    // The spreadsheet export of the document's report (its caption and title line are set here).
    void exportSheet(const std::function<GridSheetReport()> &build, const QString &failureText);

    void closeEvent(QCloseEvent *event) override;

    DocumentHost &m_main;

private:
    void DataGrid_DblClick(int row, int col);
    void EditText_Commit(int row, int col, const QString &text);
    void ShowPopupMenu(const QPoint &globalPos);
    [[nodiscard]] bool saveFile();
    // The save question of a close or of the program's end, carried out as it is answered;
    // false when the window is to stay.
    [[nodiscard]] bool askToSave();
    [[nodiscard]] bool WriteDocumentFile(const QString &path);
    [[nodiscard]] bool isEditable(int col) const;
    // The first line of the exports: the caption and the time of the export.
    [[nodiscard]] QString exportTimeLine() const;

    const RecordGridKind m_kind;
    DataGrid *m_grid;
    BusyState m_busy;
    DocumentExports m_exports; // its document path is the OpenFileName
    bool m_modified = false;
};

} // namespace halvex
