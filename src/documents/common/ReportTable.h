#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace halvex {

class PageSurface;

// The least space between a printed text and the edge of the printable area: 10 points.
constexpr double kLeastReportMargin = 200;

// The space a report keeps free at the top and the bottom of its printable area: a thirtieth
// of the height, and never less than the least margin.
[[nodiscard]] double ReportPageMargin(const PageSurface &page);

// The columns of the printed tables (x of "No.", the three value columns and the rules' end).
[[nodiscard]] std::array<int32_t, 5> ReportTableColumns(double pageWidth);

// The least space between two neighbouring texts of a report: the width of "0" in the current
// font, not bold (the same for a bold header as for its column).
[[nodiscard]] double ReportTextGap(PageSurface &page);

// The lines of a text within a width: broken where the Unicode line-breaking rules allow
// (after a blank, between Chinese or Japanese characters) and before "(", a part wider than
// the width broken between characters.
[[nodiscard]] QStringList WrapReportText(PageSurface &page, const QString &text, double width);

// The lines of a text made of parts (the terms of a formula) within a width: broken only
// between parts; a part wider than the width alone is wrapped as WrapReportText does.
[[nodiscard]] QStringList WrapReportParts(PageSurface &page, const QStringList &parts, double width);

// The rows of a long table, row(i) for i from 0 to count - 1, with the page's breaks between
// them. The rows are to come from data the caller took whole before, so that what a break lets
// through (a note typed meanwhile) changes no row.
[[nodiscard]] std::vector<QStringList> MakeReportRows(PageSurface &page, int count,
                                                      const std::function<QStringList(int)> &row);

// Where printed lines or a printed table ended: the y below the last line, or of its last
// rule, and false when the printer failed to start a page (the printing stops there).
struct PrintedTableEnd {
    int32_t y = 0;
    bool complete = true;
};

// Prints lines at x from y on, `step` apart; a line that would reach into the bottom margin
// starts a new page, at its top margin.
PrintedTableEnd PrintLinesOnPages(PageSurface &page, int32_t x, int32_t y, const QStringList &lines, double step);

// A printed table of any number of columns: a title (titlePoints) at the first column's edge,
// wrapped onto more lines where it is wider than the table, then in textPoints a header row, a rule of headerRuleWidth device pixels and the rows.
//
// Columns share the width from the first edge to ruleEnd by what they hold. When every text
// fits on one line the columns keep their given edges as far as the texts allow. Otherwise a
// column of numbers (no cell breaks at a blank or before "(") keeps the width of its widest
// cell, its header wrapping if need be, and the text columns share the rest in proportion to
// their widest texts, so a text wraps only when the rest cannot hold it. When even that does
// not fit, the text is made smaller, never below leastPoints; when the widest words do not fit
// at leastPoints, the words wider than twelve digits may break between characters and the
// largest size at which the rows then fit is taken. When even that does not fit, a row is
// laid out in bands at leastPoints: the columns that do not fit go on a further line of the
// row, indented by the first column, each column at the same place in every row and in the
// header.
//
// A row stands a quarter text height below the rule above it, is as high as its tallest cell
// and ends a quarter height below its text with a rule of rowRuleWidth (0: no rules between
// rows). A row that would end within the bottom margin goes on a new page, where the header and
// its rule are printed again first. The title and the header never stand at a page's foot on
// their own: when they and the first two rows do not fit, the table starts on a new page.
struct PrintedTable {
    QString title;                // none when empty
    std::vector<int32_t> columns; // left edge of each column, twips
    int32_t ruleEnd = 0;
    QStringList headers;
    std::vector<QStringList> rows;
    QString emptyMessage;     // printed under the header rule when there are no rows
    bool headerOnly = false;  // the table ends after its header rule
    double titlePoints = 12;
    bool titleBold = true;
    double textPoints = 10;
    double leastPoints = 8;   // the least size the text is made smaller to
    bool headerBold = false;
    double spaceAbove = 0.5;  // text heights between title and header
    double spaceBelow = 0.5;  // text heights between header and its rule
    int headerRuleWidth = 2;
    int rowRuleWidth = 1;
};
// Prints the table with the page's breaks between its rows; its rows are let go a part at a
// time, with breaks between, as a hundred thousand of them take their time to free.
PrintedTableEnd PrintTable(PageSurface &page, int32_t topY, PrintedTable table);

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

} // namespace halvex
