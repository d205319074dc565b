#include "documents/common/PeakList.h"

#include "documents/common/DataGrid.h"

namespace halvex {
namespace {

void Colour(DataGrid &grid, int row, const QColor &colour, PeakCellColour how)
{
    if (how == PeakCellColour::Background)
        grid.setCellBackColor(row, 0, colour);
    else
        grid.setCellForeColor(row, 0, colour);
}

} // namespace

void FillPeakList(DataGrid &grid, const std::vector<PeakListRow> &rows, int columns, PeakCellColour how)
{
    DataGrid::BulkUpdate bulk(grid);
    if (rows.empty()) {
        grid.setRows(2);
        for (int c = 0; c < columns; ++c)
            grid.setText(1, c, QString());
        Colour(grid, 1, how == PeakCellColour::Background ? QColor(Qt::white) : QColor(Qt::black), how);
        return;
    }
    grid.setRows(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        for (int c = 0; c < columns && c < rows[i].cells.size(); ++c)
            grid.setText(r, c, rows[i].cells[c]);
        Colour(grid, r, rows[i].colour, how);
    }
}

} // namespace halvex
