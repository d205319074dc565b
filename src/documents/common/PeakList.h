#pragma once

#include <QColor>
#include <QStringList>

#include <vector>

namespace halvex {

class DataGrid;

// How a window shows the kind of a row in its peak list: the number cell's background (the
// wavelength scan) or the number cell's text colour (the processing windows).
enum class PeakCellColour { Background, Text };

struct PeakListRow {
    QStringList cells; // column 0 first
    QColor colour;     // the peak or valley colour
};

// Writes the rows below the header; with no rows the grid keeps one empty row whose number
// cell is white (Background) or black (Text).
void FillPeakList(DataGrid &grid, const std::vector<PeakListRow> &rows, int columns, PeakCellColour how);

} // namespace halvex
