#pragma once

#include "documents/common/SheetModel.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace halvex {

// One column of a record-grid document's spreadsheet: header, whole-column number format,
// width in characters, and whether the column is left-aligned when there are records.
struct GridSheetColumn {
    QString header;
    QString numberFormat;
    double width = 10;
    bool left = false;
};

// A record-grid document's spreadsheet: the title line in row 1, the head lines below it, the
// column header and one row per record (numbers as numbers, texts as texts).
struct GridSheetReport {
    QString caption;              // the sheet's name
    QString titleLine;            // A1, merged across the block and bold
    QStringList headLines;        // from row 2, each in column A
    int mergedHeadLines = 0;      // how many of them are merged across the block
    bool textHeader = false;      // the header cells take the text format
    int centredColumns = 0;       // the record area is centred up to this column (with records)
    std::vector<GridSheetColumn> columns;
    std::vector<std::vector<std::variant<QString, double>>> rows;
    QString noRecordText;         // column A of the first record row when there is no record
};

// The progress text after record row i of count: "0%" … and "100%" after the last.
[[nodiscard]] QString GridRowProgress(int i, int count);

// The report in the spreadsheet model: the block (title to the last record row) in Verdana 10
// with thin borders, the bold title and header rows, the merged rows, the column widths and
// formats, and the progress texts of the record rows.
[[nodiscard]] Sheet GridReportSheet(const GridSheetReport &report);

} // namespace halvex
