#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPrinter;

namespace halvex {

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

// "Test Time:" text of a report head: 2026/3/07/ 14:05.
[[nodiscard]] QString ReportTimeText(const QDateTime &when);
// A product name with the program's version: "Halvex Basic V1.62.0".
[[nodiscard]] QString ReportProgramText(const QString &productName);

// The curve rectangle of a report: 15 % to 92.5 % of the width, four tenths of the page high,
// ten text lines below the top margin.
struct ReportCurveRect {
    int32_t LEFT_X = 0, RIGHT_X = 0, TOP_Y = 0, BOTTOM_Y = 0;
};
[[nodiscard]] ReportCurveRect CurveReportRect(PageSurface &page);

// The columns of the printed tables (x of "No.", the three value columns and the rules' end).
[[nodiscard]] std::array<int32_t, 5> ReportTableColumns(double pageWidth);

// A table of rows under a bold title and a header row; each row takes a line and a half with a
// thin rule at its foot, and a row that would start below the bottom margin goes on a new page
// (after a rule), without title or header. Returns the y after the table.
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

// Prints one report as one print job on A4 through a page surface in twips. A report printed to
// a PDF file is written beside it and put in place only when complete. False when the printer
// could not start or finish the job (nothing is left behind then).
[[nodiscard]] bool PrintReportJob(QPrinter &printer, const QString &jobName,
                                  const std::function<void(PageSurface &)> &body);

} // namespace halvex
