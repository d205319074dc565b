/*
 * Fills a DataGrid whose row 0 is the header. The row count is set first, then the peak rows and
 * the valley rows are written in that order, each colouring its one configured cell. The list with
 * no entries and the kept empty row both go through the same blanking lambda with the empty
 * colour.
 */
#include "documents/common/PeakList.h"

#include "documents/common/DataGrid.h"

namespace halvex {
namespace {

void Colour(DataGrid &grid, int row, const PeakListColours &colours, const QColor &colour)
{
    // Text colours the cell's foreground instead of its background.
    if (colours.how == PeakCellColour::Background)
        grid.setCellBackColor(row, colours.column, colour);
    else
        grid.setCellForeColor(row, colours.column, colour);
}

void WriteRows(DataGrid &grid, int firstRow, const std::vector<QStringList> &rows, int columns,
               const PeakListColours &colours, const QColor &colour)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = firstRow + int(i);
        for (int c = 0; c < columns; ++c)
            grid.setText(r, c, c < rows[i].size() ? rows[i][c] : QString());
        Colour(grid, r, colours, colour);
    }
}

} // namespace

void FillPeakList(DataGrid &grid, const std::vector<QStringList> &peaks, const std::vector<QStringList> &valleys,
                  int columns, const PeakListColours &colours, ValleysWithoutPeaks valleyRows)
{
    const auto emptyRow = [&](int row) {
        for (int c = 0; c < columns; ++c)
            grid.setText(row, c, QString());
        Colour(grid, row, colours, colours.empty);
    };
    if (peaks.empty() && valleys.empty()) {
        // Two rows: the header and one blank row.
        grid.setRows(2);
        emptyRow(1);
        return;
    }
    const int listed = int(peaks.size() + valleys.size());
    // Only a list without peaks keeps the empty row. Example: 0 peaks, 3 valleys and EmptyRowKept
    // give 5 rows, with valleys in rows 1–3 and the blank row at 4.
    if (peaks.empty() && valleyRows == ValleysWithoutPeaks::EmptyRowKept) {
        grid.setRows(listed + 2);
        emptyRow(listed + 1);
    } else {
        grid.setRows(listed + 1);
    }
    WriteRows(grid, 1, peaks, columns, colours, colours.peak);
    WriteRows(grid, 1 + int(peaks.size()), valleys, columns, colours, colours.valley);
}

} // namespace halvex
