#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// A sheet name as spreadsheets accept it: the characters []:*?/\ become '_', at most 31
// characters, no apostrophe at either end, not empty, and different from every name in taken
// (compared without regard to case) by a " (n)" suffix.
[[nodiscard]] QString ValidSheetName(const QString &name, const QStringList &taken = {});

// Progress texts of the export: after peak row r (from 0) and after point row i (from 0).
[[nodiscard]] QString PeakRowProgress(int r, int peakCount);
[[nodiscard]] QString PointRowProgress(int i, int pointCount);

// Writes the workbook to a temporary file beside path and puts it in place only when the
// workbook was closed successfully; progress receives the status texts ("10%", ..., "").
[[nodiscard]] bool WriteSheetReport(const QString &path, const SheetReport &report,
                                    const std::function<void(const QString &)> &progress);

} // namespace halvex
