/*
 * A window shows a document's records in one grid, filled and edited through the pure virtual
 * hooks that each document kind implements. Form_Load sets the title, loads settings and builds
 * the grid. RefreshDataGrid then gives the grid a row source that asks cellText for each cell as
 * it is needed. Edits pass through isEditable and storeEditedText and set m_modified, as deletions
 * do; only a successful WriteDocumentFile clears it. Closing or quitting is refused while m_busy
 * is busy, and otherwise runs the save question. Saving, opening and the exports share m_exports,
 * which holds the document path that OpenFileName returns.
 */
#include "documents/photometry/RecordGridWindow.h"

#include "app/Clock.h"
#include "app/CommonDialog.h"
#include "app/FormFont.h"
#include "app/NumberText.h"
#include "app/PageSurface.h"
#include "app/PathUtils.h"
#include "app/RunAside.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "documents/common/ClosingQuestions.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/ReportPrinting.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/GridSheet.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

// Passed to setMinRowHeight on every refresh, so no row is drawn lower than this.
constexpr int kMinRowHeightTwips = 295;

// The right-button menu: test, blank, options and the new documents.
const std::vector<CommandItem> &PopupEntries()
{
    // Built once on the first call and returned by reference, so ShowPopupMenu hands the host the
    // same list each time.
    static const std::vector<CommandItem> entries = {{304},       {305}, {315, true}, {316, true}, {121, true},
                                                     {104},       {105}, {106},       {107},       {108}};
    return entries;
}

} // namespace

// m_exports receives m_busy, which the header declares before it, so m_busy is built first; m_grid
// has this window as its parent, so Qt deletes it with the window.
RecordGridWindow::RecordGridWindow(DocumentHost &main, RecordGridKind kind, QWidget *parent)
    : QWidget(parent), m_main(main), m_kind(std::move(kind)), m_grid(new DataGrid(this)), m_busy(main), m_exports(main, *this, m_busy)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    connect(m_grid, &DataGrid::cellDoubleClicked, this, &RecordGridWindow::DataGrid_DblClick);
    connect(m_grid, &DataGrid::cellEdited, this, &RecordGridWindow::EditText_Commit);
    connect(m_grid, &DataGrid::popupMenuRequested, this, &RecordGridWindow::ShowPopupMenu);
    // The row is ignored: typing starts an edit in exactly the columns where a double-click opens
    // the editor.
    m_grid->setTypingEdits([this](int, int col) { return isEditable(col); });
}

RecordGridWindow::~RecordGridWindow() = default;

// The modified flag and document path are reset before LoadSettings, and the grid is built last,
// so the hooks it calls already see the loaded settings.
void RecordGridWindow::Form_Load()
{
    ApplyFormFont(this, m_main.uiFont());
    m_modified = false;
    m_exports.setDocumentPath(QString());
    setWindowTitle(ResString(m_kind.captionString));
    LoadSettings();
    RefreshDataGrid();
}

void RecordGridWindow::RefreshDataGrid()
{
    const std::vector<GridColumn> columns = gridColumns();
    const int cols = int(columns.size());
    m_grid->setCols(cols);
    m_grid->setMinRowHeight(kMinRowHeightTwips);
    for (int c = 0; c < cols; ++c) {
        const GridColumn &column = columns[size_t(c)];
        m_grid->setColAlignment(c, column.alignment);
        m_grid->setColWidth(c, column.widthTwips);
        // A header number of 0 means the column's own headerText is shown instead of a string from
        // the table.
        m_grid->setHeader(c, column.header != 0 ? ResString(column.header) : column.headerText);
    }
    const int count = recordCount();
    // An empty document gets the header row plus one blank row 1; EditText_Commit maps that row to
    // record 0, which equals recordCount() and so is the spare element.
    if (count == 0) {
        m_grid->setRowSource(0, {});
        m_grid->setRows(2);
        for (int c = 0; c < cols; ++c)
            m_grid->setText(1, c, QString());
        return;
    }
    // The formats are captured by value, so cells fetched later keep this refresh's formats until
    // the next refresh. The bounds check blanks any row past the current count.
    const ExportFormats formats = m_main.numberFormats();
    m_grid->setRowSource(count, [this, formats](int record, int col) {
        return record < recordCount() ? cellText(record, col, formats) : QString();
    });
}

// The caller must already have counted the new record: with 3 records the grid gets 4 rows, and
// record 2 is written into row 3.
void RecordGridWindow::showAppendedRecord(int record)
{
    const ExportFormats formats = m_main.numberFormats();
    m_grid->setRows(recordCount() + 1);
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setText(record + 1, c, cellText(record, c, formats));
}

bool RecordGridWindow::isEditable(int col) const
{
    return std::find(m_kind.editableColumns.begin(), m_kind.editableColumns.end(), col) != m_kind.editableColumns.end();
}

// The editor opens over an editable cell; the grid remembers which cell it edits.
void RecordGridWindow::DataGrid_DblClick(int row, int col)
{
    if (isEditable(col))
        m_grid->editCell(row, col);
}

// The committed text goes to the cell's record: a record row, or the spare element that
// the empty row of an empty document stands for. Nothing else is ever written.
void RecordGridWindow::EditText_Commit(int row, int col, const QString &text)
{
    // Row 0 (the header) gives -1 and is refused; record == recordCount() is accepted only as the
    // spare element, for example row 1 of an empty document.
    const int record = row - 1;
    if (record < 0 || record > recordCount() || !isEditable(col))
        return;
    storeEditedText(record, col, text);
    // The cell shows the text exactly as typed, not as cellText would format it, until the next
    // refresh.
    m_grid->setText(row, col, text);
    m_modified = true;
}

void RecordGridWindow::ShowPopupMenu(const QPoint &globalPos)
{
    // Raised first so the menu's commands act on this window as the front one.
    raise();
    m_main.ShowPopupMenu(PopupEntries(), globalPos);
}

void RecordGridWindow::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

// A running measurement keeps the window open, and so do Cancel and a save that did not happen.
void RecordGridWindow::closeEvent(QCloseEvent *event)
{
    // Busy is checked first, so no save question is asked while a measurement runs.
    if (isBusy() || !askToSave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool RecordGridWindow::askToQuit()
{
    // The same conditions as closeEvent, for when the whole program ends.
    return !isBusy() && askToSave();
}

bool RecordGridWindow::askToSave()
{
    // The window may close after a save only if saveFile reports that the file was written.
    return SaveQuestionLetsClose(m_main.commonDialog(), this, m_modified, [this] { return saveFile(); });
}

void RecordGridWindow::mmuDeleteReport()
{
    const int row = m_grid->currentRow();
    // This refuses the header row, the blank row of an empty document and any row past the last
    // record.
    if (row == 0 || recordCount() == 0 || row > recordCount()) {
        information(1215);
        return;
    }
    // The grid row number goes between angle brackets, so row 3 appears as <3>.
    const QString question = ResString(1216) + QLatin1Char('<') + FormatWhole(row) + QLatin1Char('>') + ResString(1217);
    if (m_main.commonDialog().question(this, windowTitle(), question, CommonDialog::Buttons::YesNo,
                                       CommonDialog::Icon::Information)
        != CommonDialog::Answer::Yes)
        return;
    if (row > recordCount()) // the records changed while the question was open
        return;
    // Grid rows start at 1 and records at 0; a full refresh follows because every later row shifts
    // up.
    removeRecord(row - 1);
    m_modified = true;
    RefreshDataGrid();
}

void RecordGridWindow::mmuFileOutputBMP()
{
    information(m_kind.bitmapRefusalString);
}

void RecordGridWindow::mmuSaveFile()
{
    (void)saveFile();
}

void RecordGridWindow::mmuSaveAsFile()
{
    const QString path = ChooseSaveAsPath(m_main, this, OpenFileName(), m_kind.extension,
                                          ResString(m_kind.filterString), m_kind.filePathKey);
    // An empty path means the dialog was cancelled; a failed write shows its own message.
    if (!path.isEmpty())
        (void)WriteDocumentFile(path);
}

// False when nothing was saved: the dialog was cancelled or the write failed.
bool RecordGridWindow::saveFile()
{
    const QString path = ChooseSavePath(m_main, this, OpenFileName(), m_kind.extension,
                                        ResString(m_kind.filterString), m_kind.filePathKey);
    return !path.isEmpty() && WriteDocumentFile(path);
}

bool RecordGridWindow::WriteDocumentFile(const QString &path)
{
    LostCharacters lost;
    // On failure the path, title and modified flag stay unchanged, so the document still counts as
    // unsaved.
    if (!writeRecords(path, lost)) {
        information(1213);
        return false;
    }
    m_exports.sayLostCharacters(lost);
    // From here on OpenFileName returns this path, and the caption becomes the file name instead
    // of the kind's caption.
    m_exports.setDocumentPath(path);
    setWindowTitle(GetFileName(path));
    m_modified = false;
    return true;
}

bool RecordGridWindow::mmuOpenFile(const OpenedFile &file)
{
    const QString &filePath = file.path();
    bool read = false;
    {
        // The inner block ends the guard before the failure message and the grid refresh run.
        const BusyGuard reading(m_busy); // the window takes its input meanwhile, as while it is busy
        read = readRecords(file);
    }
    // A refused file leaves the records unchanged, so the grid and path are not touched.
    if (!read) {
        information(1214);
        return false;
    }
    RefreshDataGrid();
    if (m_kind.remembersOpenedPath)
        m_main.settings().write(m_kind.filePathKey, filePath);
    m_exports.setDocumentPath(filePath);
    return true;
}

void RecordGridWindow::exportTextFile(const std::function<std::vector<TextSection>()> &sections)
{
    m_exports.exportText([this, &sections] {
        // The first section holds only the caption-and-time line; the document's sections are
        // moved in after it.
        std::vector<TextSection> all{{{exportTimeLine()}, {}, {}}};
        for (TextSection &section : sections())
            all.push_back(std::move(section));
        return RunAsideFor([&all] { return BuildTextFile(all); });
    });
}

void RecordGridWindow::PrintReport()
{
    m_exports.print([this](PageSurface &page, const QString &productName) { PrintReportOn(page, productName); });
}

void RecordGridWindow::PrintCountedReport(PageSurface &page, const QString &productName, const CountedReportHead &head,
                                          const std::function<void(PageSurface &, int32_t, int32_t)> &table)
{
    SetReportFont(page, m_main.uiFont());
    // The head starts at a twentieth of the page width and a thirtieth of its height; a width of
    // 12000 gives 600 before PageTwips converts it.
    const int32_t x = PageTwips(page.pageWidth() / 20), y = PageTwips(page.pageHeight() / 30);
    const Settings &settings = m_main.settings();
    // Each row pairs a left text with an optional right one: title, time, program and record count
    // on the left; operator and department on the right.
    const std::vector<ReportHeadRow> rows = {
        {ResString(937) + windowTitle(), ReportOperatorText(settings)},
        {ResString(938) + ReportTimeText(m_main.clock().now(), kReportTimePadded), ReportDepartmentText(settings)},
        {ResString(939) + ReportProgramText(productName), {}},
        {QStringLiteral("Record No:") + FormatWhole(head.recordCount), {}},
    };
    const int32_t tableY = PrintReportHeadAt(page, x, y, ResString(head.titleString), rows, head.gapRows);
    // The table is drawn only if printing the head left the page without failure, and it starts
    // where the head ended.
    if (!page.failed())
        table(page, x, tableY);
}

void RecordGridWindow::exportSheet(const std::function<GridSheetReport()> &build, const QString &failureText)
{
    m_exports.exportSpreadsheet(
        [this, &build](const QString &path, const DocumentExports::Progress &progress) {
            GridSheetReport report = build();
            // These assignments override any caption or title line that build set.
            report.caption = windowTitle();
            report.titleLine = exportTimeLine();
            // The records taken whole, their cells are laid out beside the event loop, and the
            // records let go there.
            Workbook book = RunAsideFor([&report] {
                Workbook laidOut{{GridReportSheet(report)}};
                report = GridSheetReport();
                return laidOut;
            });
            // The laid-out book is moved into WriteWorkbook, which reports through the exporter's
            // progress callback.
            return WriteWorkbook(path, std::move(book), progress);
        },
        failureText);
}

QString RecordGridWindow::exportTimeLine() const
{
    const QDateTime now = m_main.clock().now();
    // Two spaces separate the caption from "Time:" and the formatted time of the export.
    return windowTitle() + QStringLiteral("  Time:") + ExportTimeText(now);
}

} // namespace halvex
