#pragma once

#include <QColor>
#include <QStringList>

#include <vector>

namespace halvex {

class DataGrid;

// How a window shows the kind of a row in its peak list: one cell of each row, the column and
// its background or text in the peak or valley colour.
enum class PeakCellColour { Background, Text };

struct PeakListColours {
    int column = 0;
    PeakCellColour how = PeakCellColour::Background;
    QColor peak;
    QColor valley;
    QColor empty; // that cell of the one empty row; invalid: the grid's own colour
};

// How many rows a list of valleys without peaks takes: one per valley, or one more, the empty
// row that the list without peaks shows kept below the valleys (the processed-spectrum lists).
enum class ValleysWithoutPeaks { OneRowEach, EmptyRowKept };

// Writes the peak rows, then the valley rows, below the header (cells from column 0; the
// numbering is the caller's). With neither the grid keeps one empty row.
void FillPeakList(DataGrid &grid, const std::vector<QStringList> &peaks, const std::vector<QStringList> &valleys,
                  int columns, const PeakListColours &colours,
                  ValleysWithoutPeaks valleyRows = ValleysWithoutPeaks::OneRowEach);

} // namespace halvex
