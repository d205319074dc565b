#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace halvex {

class CommonDialog;
struct CurveScene;
class DocumentHost;
class PageSurface;

// Positions on a printed page are whole twips, taken to the nearest one with halves to even
// from their single-precision value.
[[nodiscard]] int32_t PageTwips(double value);

// One row of the head block: the texts of its left and right cells.
struct ReportHeadRow {
    QString left;
    QString right;
};

// The head of a report: the title centred in 14-point bold, then a framed grid of the rows (two
// columns) in 12 points. Leaves the surface at 12 points, not bold, solid lines.
void PrintReportHead(PageSurface &page, const QString &title, const std::vector<ReportHeadRow> &rows);

// The head's second layout, placed by the caller: the title centred in 14-point bold at `top`,
// its box 1.5 "0" heights of the title font lower, rows 1.5 "0" heights of 12 points high and
// texts indented by the width of "0", every position rounded. Leaves the surface at 12 points,
// not bold. Returns where the table below starts: `gapRows` row heights below the box.
[[nodiscard]] int32_t PrintReportHeadAt(PageSurface &page, int32_t left, int32_t top, const QString &title,
                                        const std::vector<ReportHeadRow> &rows, int gapRows);

// Before a table row: past the bottom margin (below H - H / 30) a new page is begun and y
// becomes its top margin. False when the printer failed to start the page.
[[nodiscard]] bool BreakPageBeforeRow(PageSurface &page, int32_t &y);

// "Test Time:" text of a report head: 2026/3/07/ 14:05.
[[nodiscard]] QString ReportTimeText(const QDateTime &when);
// The same with the month in two digits and no separator after the day: 2026/03/07 14:05.
[[nodiscard]] QString ReportTimeTextPadded(const QDateTime &when);
// A product name with the program's version: "Halvex Basic V1.62.0".
[[nodiscard]] QString ReportProgramText(const QString &productName);

// The curve rectangle of a report: 15 % to 92.5 % of the width, four tenths of the page high,
// `textLines` lines of the current font below the top margin.
struct ReportCurveRect {
    int32_t LEFT_X = 0, RIGHT_X = 0, TOP_Y = 0, BOTTOM_Y = 0;
};
[[nodiscard]] ReportCurveRect CurveReportRect(PageSurface &page, int textLines);

// Paints a window's curve scene into a report's curve rectangle, in the page's font, with 1000
// twips of margin right of and below the rectangle; the scene's marks only when `marks` is set.
void PrintCurveScene(PageSurface &page, const ReportCurveRect &rect, CurveScene scene, bool marks);

// The columns of the printed tables (x of "No.", the three value columns and the rules' end).
[[nodiscard]] std::array<int32_t, 5> ReportTableColumns(double pageWidth);

// A printed table of any number of columns: a title (bold, titlePoints) at the first column's
// edge, then in textPoints a header row, a rule of headerRuleWidth device pixels and the rows.
// A row stands a quarter text height below the rule above it, is as high as its tallest cell
// (a text wider than its column wraps at blanks onto further lines) and ends a quarter height
// below its text with a rule of rowRuleWidth (0: no rules between rows). Page-break rule: a row
// whose text would start below the bottom margin (H - H / 30) goes on a new page, which begins
// at H / 30 (under a rule when rows have rules); title and header are not repeated. Every rule
// runs from the first column's edge to ruleEnd.
struct PrintedTable {
    QString title;
    std::vector<int32_t> columns; // left edge of each column, twips
    int32_t ruleEnd = 0;
    QStringList headers;
    std::vector<QStringList> rows;
    QString emptyMessage;     // printed under the header rule when there are no rows
    bool headerOnly = false;  // the table ends after its header rule
    double titlePoints = 12;
    double textPoints = 10;
    bool headerBold = false;
    double spaceAbove = 0.5;  // text heights between title and header
    double spaceBelow = 0.5;  // text heights between header and its rule
    int headerRuleWidth = 2;
    int rowRuleWidth = 1;
};
// Where a printed table ended: the y of its last line or rule, and false when the printer
// failed to start a page (the table stops there).
struct PrintedTableEnd {
    int32_t y = 0;
    bool complete = true;
};
PrintedTableEnd PrintTable(PageSurface &page, int32_t topY, const PrintedTable &table);

// The four-column list of a curve report (at ReportTableColumns): returns the y after the table.
struct ListTable {
    QString title;
    std::array<QString, 4> headers;
    std::vector<std::array<QString, 4>> rows;
    QString emptyMessage;
    bool headerOnly = false; // the table ends after its header rule
};
int32_t PrintListTable(PageSurface &page, int32_t topY, const ListTable &table);

// A one-row table of a maximum, minimum or average record: returns the y of its closing rule,
// or 0 when the printer failed.
struct RecordTable {
    QString title;
    std::array<QString, 4> headers;
    std::array<QString, 4> row;
    double spaceAbove = 0.2;    // text heights between title and header
    double spaceBelow = 0.5;    // text heights between header and the first rule
    bool thinAfterFirstRule = false;
};
int32_t PrintRecordTable(PageSurface &page, int32_t topY, const RecordTable &table);

// The print road of every report: the job is named after the window's title and printed where
// Printer Setup chose (its PDF file, after the overwrite question when the file exists, or its
// printer); where no printer exists, the save dialog asks for a PDF file. Each job prints on a
// printer of its own made from the set-up one, so a failed job leaves nothing behind that
// blocks the next. A printer failure gives the job up. Shows one message for a failure (a
// read-only PDF target: "Save File Error!"); false when nothing was printed.
[[nodiscard]] bool RunReportJob(DocumentHost &host, QWidget *window, const QString &documentPath,
                                const std::function<void(PageSurface &)> &body);

} // namespace halvex
