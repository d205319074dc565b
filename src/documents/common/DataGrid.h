#pragma once

#include <QColor>
#include <QString>

class QTableWidget;

namespace halvex {

// A grid addressed like the program's list grids: row 0 is the fixed header row, data rows
// start at 1; widths in twips. Backed by a QTableWidget.
class DataGrid {
public:
    explicit DataGrid(QTableWidget &table) : m_table(table) {}

    void setCols(int cols);
    // Rows including the header row (at least 1).
    void setRows(int rows);
    [[nodiscard]] int rows() const;
    void setHeader(int col, const QString &text);
    [[nodiscard]] QString header(int col) const;
    void setColWidth(int col, int twips);
    // Texts of the data rows are left-aligned and vertically centred.
    void setText(int row, int col, const QString &text);
    [[nodiscard]] QString text(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellForeColor(int row, int col, const QColor &color);
    [[nodiscard]] QColor cellBackColor(int row, int col) const;

    // Fills many rows without repainting each cell.
    class BulkUpdate {
    public:
        explicit BulkUpdate(DataGrid &grid);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate &) = delete;
        BulkUpdate &operator=(const BulkUpdate &) = delete;

    private:
        QTableWidget &m_table;
    };

    [[nodiscard]] QTableWidget &table() { return m_table; }

private:
    QTableWidget &m_table;
};

} // namespace halvex
