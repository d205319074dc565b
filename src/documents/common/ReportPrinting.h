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
class Settings;
struct UiFont;

// Positions on a printed page are whole twips, taken to the nearest one with halves to even
// from their single-precision value.
[[nodiscard]] int32_t PageTwips(double value);

// A cell of the head block: its text, and a second text (a value after its label) drawn a gap
// after the first. A cell wider than its box is drawn smaller, down to two thirds of its size,
// and then clipped with an ellipsis.
struct ReportHeadCell {
    ReportHeadCell(const QString &text = {}, const QString &more = {}) : text(text), more(more) {}
    QString text;
    QString more;
};

// One row of the head block: its left and right cells.
struct ReportHeadRow {
    ReportHeadCell left;
    ReportHeadCell right;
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

// Before a table row: past the bottom margin (below H - H / 30), or when the row, rowHeight
// twips high from y, would end below the page, a new page is begun and y becomes its top
// margin. False when the printer failed to start the page.
[[nodiscard]] bool BreakPageBeforeRow(PageSurface &page, int32_t &y, double rowHeight = 0);

// The report's text font: the user-interface font's face at 12 points.
void SetReportFont(PageSurface &page, const UiFont &font);

// The rows a report head starts with: file name and test time, program version and company,
// operator and department; `captions` are the string numbers of the first three labels.
[[nodiscard]] std::vector<ReportHeadRow> ReportHeadStart(DocumentHost &main, const std::array<int, 3> &captions,
                                                         const QString &fileTitle, const QString &productName);

// "Operator:" and "Department:" texts of a report head, with the names the options store.
[[nodiscard]] QString ReportOperatorText(const Settings &settings);
[[nodiscard]] QString ReportDepartmentText(const Settings &settings);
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

// The least space between two neighbouring texts of a report: the width of "0" in the current
// font, not bold (the same for a bold header as for its column).
[[nodiscard]] double ReportTextGap(PageSurface &page);

// A table's columns fitted between the first edge and `right`: the given left edges are scaled
// so that the last column ends at `right`; then a column too narrow for its widest text (header
// or cell, in the current font; headers measured bold when `headerBold`) and a gap takes the
// room that the other columns do not need, as far as it goes. Returns the fitted left edges.
[[nodiscard]] std::vector<int32_t> FitReportColumns(PageSurface &page, const std::vector<int32_t> &edges, int32_t right,
                                                    const QStringList &headers, bool headerBold,
                                                    const std::vector<QStringList> &rows);

// Makes the current font smaller, down to leastPoints, so that the widest unbreakable part of
// every column's texts (as FitReportColumns measures them) fits side by side in the width.
void FitReportFont(PageSurface &page, double width, const QStringList &headers, bool headerBold,
                   const std::vector<QStringList> &rows, double leastPoints);

// The lines of a text within a width: broken at blanks and before "(", a part wider than the
// width broken inside.
[[nodiscard]] QStringList WrapReportText(PageSurface &page, const QString &text, double width);

// The text cut to the width, ending in an ellipsis; empty when not even that fits.
[[nodiscard]] QString ClipReportText(PageSurface &page, const QString &text, double width);

// The number of lines of the tallest cell of a row printed by PrintReportCells.
[[nodiscard]] int ReportCellLines(PageSurface &page, const std::vector<int32_t> &columns, int32_t right,
                                  const QStringList &cells);

// Prints a row of cells at y, each at its column's left edge and wrapped to its column less the
// gap (the last column ends at `right`), lines `lineStep` apart. Returns the number of lines of
// the tallest cell.
int PrintReportCells(PageSurface &page, const std::vector<int32_t> &columns, int32_t right, int32_t y,
                     const QStringList &cells, double lineStep);

// A printed table of any number of columns: a title (bold, titlePoints) at the first column's
// edge, then in textPoints a header row, a rule of headerRuleWidth device pixels and the rows.
// The columns are fitted to the table (FitReportColumns, up to ruleEnd). A row stands a quarter
// text height below the rule above it, is as high as its tallest cell (a text wider than its
// column less the gap wraps onto further lines) and ends a quarter height
// below its text with a rule of rowRuleWidth (0: no rules between rows). Page-break rule: a row
// whose text would start below the bottom margin (H - H / 30), or end below the page, goes on
// a new page, which begins at H / 30 (under a rule when rows have rules); title and header are
// not repeated. Every rule runs from the first column's edge to ruleEnd.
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

// The print road of every report: the job is named after the window's title and printed on the
// paper, orientation and margins chosen in Printer Setup, on its printer. When the output is a
// file (Printer Setup chose a PDF file, or no printer exists) each job asks for the file in the
// save dialog, proposing the caption with ".pdf" in the last folder used, with the overwrite
// question. Each job prints on a printer of its own made from the set-up one, so a failed job
// leaves nothing behind that blocks the next. A printer failure gives the job up. Shows one
// message for a failure (a read-only PDF target: "Save File Error!"); false when nothing was
// printed.
[[nodiscard]] bool RunReportJob(DocumentHost &host, QWidget *window, const std::function<void(PageSurface &)> &body);

} // namespace halvex
