#pragma once

#include "documents/common/SheetModel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace halvex {

// One column of the two tables of a curve window's spreadsheet export.
struct SheetColumn {
    QString header;
    QString numberFormat; // "@", "0.0", "0.000", "0"
    double width = 10;    // characters
};

// A row: its number (written as text in column A) and the numbers of the other columns.
struct SheetRow {
    int number = 0;
    std::vector<double> values;
};

// The sheet of a curve window's spreadsheet export: caption, range line and the peak table in
// rows 1 to 4 and on, the point table below it, the curve picture to the right of the tables.
struct SheetReport {
    QString caption;      // sheet name (made valid) and cell A1
    QString rangeLine;    // A2
    QString peakTitle;    // A3
    QString noPeakText;
    QString dataTitle;
    QString noDataText;
    std::vector<SheetColumn> columns;
    std::vector<SheetRow> peakRows;
    std::vector<SheetRow> pointRows;
    QByteArray picturePng; // empty: no picture
    double pictureLeft = 570, pictureTop = 0, pictureWidth = 600, pictureHeight = 400; // points
};

// Fills both tables of a curve sheet: the peaks, then the valleys, numbered on from 1, and the
// first `points` points numbered from 1; row(number, point) gives a point's row.
void AddCurveSheetRows(SheetReport &report, const std::vector<int> &peaks, const std::vector<int> &valleys,
                       int points, const std::function<SheetRow(int, int)> &row);

// Progress texts of the export: after peak row r (from 0) and after point row i (from 0).
[[nodiscard]] QString PeakRowProgress(int r, int peakCount);
[[nodiscard]] QString PointRowProgress(int i, int pointCount);

// The curve window's sheet in the spreadsheet model: every cell of the block in Verdana 10 with
// thin borders, merged title rows, bold headers, centred records, the column widths, the
// selected cell H2, the picture anchored at A1 and the progress texts of its rows.
[[nodiscard]] Sheet CurveReportSheet(const SheetReport &report);

// Writes the workbook as .xlsx to a temporary file beside path and puts it in place only when
// every cell and picture went in and the workbook was closed successfully. Sheet names are made
// valid and unique. progress receives each sheet's texts as the writer passes their rows, then "".
// The events are let through as the rows go in (EventBreaks), and the final write runs aside.
// Every number of the file is in the file format's form (a point) under every locale.
[[nodiscard]] bool WriteWorkbook(const QString &path, Workbook book,
                                 const std::function<void(const QString &)> &progress);

} // namespace halvex
