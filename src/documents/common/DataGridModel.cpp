/*
 * Holds the grid's cells for the view. A row's texts come from the row source until something is
 * written into that row; from then on the row's own copy of its texts is shown instead. Back and
 * fore colours are kept per cell in maps and removed once their cell leaves the table. Only the
 * cell set as the edit cell is editable, and a commit passes its text to the edited handler rather
 * than storing it. Every change of row or column count goes through the begin/end insert or remove
 * calls, so views and persistent indexes stay in step.
 */
#include "documents/common/DataGridModel.h"

#include <algorithm>

namespace halvex {

int DataGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DataGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row(), col = index.column();
    if (!contains(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignments[size_t(col)]);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const QColor c = color(role == Qt::BackgroundRole ? Paint::Back : Paint::Fore, row, col);
        // An invalid colour is returned as an empty variant, so the view falls back to its own
        // palette for that cell.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // QAbstractItemView::edit opens an editor only on editable items, so this is the one cell an
    // editor can open on.
    if (index.isValid() && index == m_editCell)
        f |= Qt::ItemIsEditable;
    return f;
}

// The committed text goes to the window, which writes its record and the cell; a cell that is
// no longer the edited one (its row went meanwhile) takes nothing.
bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index != m_editCell || !contains(index.row(), index.column()))
        return false;
    // Cleared before the handler runs, so a second commit from the same editor is refused. It is
    // also cleared if the handler refills the rows.
    m_editCell = QPersistentModelIndex();
    if (m_edited)
        m_edited(index.row(), index.column(), value.toString());
    // The text is not stored here; the handler's window writes it back through setText.
    return true;
}

void DataGridModel::setCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    const bool removing = cols < m_cols;
    if (removing)
        beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
    else
        beginInsertColumns(QModelIndex(), m_cols, cols - 1);
    m_cols = cols;
    m_headers.resize(cols);
    m_alignments.resize(size_t(cols), Qt::AlignLeft | Qt::AlignVCenter);
    // An empty list means the row was never written and stays empty. When columns are added, a
    // written row gets empty strings for them, not the source's texts.
    for (QStringList &row : m_written) {
        if (!row.isEmpty())
            row.resize(cols);
    }
    // Called after m_cols changes, so contains already checks against the new column count.
    trimColors();
    if (removing)
        endRemoveColumns();
    else
        endInsertColumns();
}

void DataGridModel::resizeRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_rows)
        return;
    if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        if (m_written.size() > size_t(rows))
            m_written.resize(size_t(rows));
        // This stops cut rows from reading the source again when they come back. For example, with
        // a source of 10 rows, shrinking to 5 and then growing to 8 leaves rows 5 to 7 empty.
        m_sourceRows = std::min(m_sourceRows, rows);
        trimColors();
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void DataGridModel::setDataRows(int rows) { resizeRows(rows); }

// A refill replaces every row: an editor open on one of them closes without committing.
void DataGridModel::setRowSource(int count, RowSource source)
{
    // Removing every row invalidates the persistent m_editCell and clears all colours, since
    // trimColors runs with no rows left.
    resizeRows(0);
    m_written.clear();
    m_source = std::move(source);
    if (count > 0) {
        beginInsertRows(QModelIndex(), 0, count - 1);
        m_rows = count;
        // With no source callable, the grid shows count rows that are all empty.
        m_sourceRows = m_source ? count : 0;
        endInsertRows();
    }
}

void DataGridModel::setHeader(int col, const QString &text)
{
    if (col < 0 || col >= m_cols)
        return;
    m_headers[col] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

QString DataGridModel::header(int col) const { return col >= 0 && col < m_cols ? m_headers[col] : QString(); }

void DataGridModel::setAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_alignments[size_t(col)] = alignment;
    // With no rows, index(0, col) would be invalid, so no signal is sent.
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, col), index(m_rows - 1, col), {Qt::TextAlignmentRole});
}

Qt::Alignment DataGridModel::alignment(int col) const
{
    return col >= 0 && col < m_cols ? m_alignments[size_t(col)] : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Writing into a row taken from the source keeps its other cells' texts.
void DataGridModel::setText(int row, int col, const QString &text)
{
    if (!contains(row, col))
        return;
    if (m_written.size() <= size_t(row))
        m_written.resize(size_t(row) + 1);
    QStringList &cells = m_written[size_t(row)];
    // A written row hides the source for the whole row, so its first write copies every cell.
    // Writing column 2 of source row 4 copies m_source(4, c) for each column, then replaces column
    // 2.
    if (cells.isEmpty()) {
        cells.reserve(m_cols);
        for (int c = 0; c < m_cols; ++c)
            cells.append(row < m_sourceRows ? m_source(row, c) : QString());
    }
    cells[col] = text;
    const QModelIndex at = index(row, col);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

QString DataGridModel::text(int row, int col) const
{
    if (!contains(row, col))
        return {};
    // A written row takes the place of the source for all of its columns.
    if (size_t(row) < m_written.size() && !m_written[size_t(row)].isEmpty())
        return m_written[size_t(row)][col];
    return row < m_sourceRows ? m_source(row, col) : QString();
}

void DataGridModel::setColor(Paint which, int row, int col, const QColor &color)
{
    if (!contains(row, col))
        return;
    auto &colors = which == Paint::Back ? m_back : m_fore;
    if (color.isValid())
        colors[{row, col}] = color;
    else
        colors.erase({row, col});
    const QModelIndex at = index(row, col);
    Q_EMIT dataChanged(at, at, {which == Paint::Back ? Qt::BackgroundRole : Qt::ForegroundRole});
}

QColor DataGridModel::color(Paint which, int row, int col) const
{
    const auto &colors = which == Paint::Back ? m_back : m_fore;
    const auto it = colors.find({row, col});
    return it == colors.end() ? QColor() : it->second;
}

void DataGridModel::trimColors()
{
    for (auto *colors : {&m_back, &m_fore}) {
        for (auto it = colors->begin(); it != colors->end();) {
            // Entries whose cell is now outside the row or column count are erased.
            if (contains(it->first.first, it->first.second))
                ++it;
            else
                it = colors->erase(it);
        }
    }
}

} // namespace halvex
