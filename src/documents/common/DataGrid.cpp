#include "documents/common/DataGrid.h"

#include "documents/common/PlotMapping.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

QTableWidgetItem *ItemAt(QTableWidget &t, int row, int col)
{
    if (row < 1 || row > t.rowCount() || col < 0 || col >= t.columnCount())
        return nullptr;
    QTableWidgetItem *item = t.item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        t.setItem(row - 1, col, item);
    }
    return item;
}

} // namespace

void DataGrid::setCols(int cols)
{
    m_table.setColumnCount(std::max(0, cols));
    for (int c = 0; c < m_table.columnCount(); ++c) {
        if (!m_table.horizontalHeaderItem(c))
            m_table.setHorizontalHeaderItem(c, new QTableWidgetItem);
        m_table.horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void DataGrid::setRows(int rows) { m_table.setRowCount(std::max(0, rows - 1)); }

int DataGrid::rows() const { return m_table.rowCount() + 1; }

void DataGrid::setHeader(int col, const QString &text)
{
    if (QTableWidgetItem *item = m_table.horizontalHeaderItem(col))
        item->setText(text);
}

QString DataGrid::header(int col) const
{
    const QTableWidgetItem *item = m_table.horizontalHeaderItem(col);
    return item ? item->text() : QString();
}

void DataGrid::setColWidth(int col, int twips)
{
    m_table.setColumnWidth(col, int(std::lround(twips / kTwipsPerScreenPixel)));
}

void DataGrid::setText(int row, int col, const QString &text)
{
    if (QTableWidgetItem *item = ItemAt(m_table, row, col))
        item->setText(text);
}

QString DataGrid::text(int row, int col) const
{
    if (row < 1 || row > m_table.rowCount())
        return {};
    const QTableWidgetItem *item = m_table.item(row - 1, col);
    return item ? item->text() : QString();
}

void DataGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (QTableWidgetItem *item = ItemAt(m_table, row, col))
        item->setBackground(color);
}

void DataGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (QTableWidgetItem *item = ItemAt(m_table, row, col))
        item->setForeground(color);
}

QColor DataGrid::cellBackColor(int row, int col) const
{
    if (row < 1 || row > m_table.rowCount())
        return {};
    const QTableWidgetItem *item = m_table.item(row - 1, col);
    return item ? item->background().color() : QColor();
}

DataGrid::BulkUpdate::BulkUpdate(DataGrid &grid) : m_table(grid.table())
{
    m_table.setUpdatesEnabled(false);
    m_table.setSortingEnabled(false);
}

DataGrid::BulkUpdate::~BulkUpdate() { m_table.setUpdatesEnabled(true); }

} // namespace halvex
