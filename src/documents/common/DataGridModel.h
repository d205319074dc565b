#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace halvex {

// The cells of a DataGrid. Model rows are the grid's data rows (grid row r is model row r - 1).
// A row holds the texts written into it, or, when it was never written and lies within the
// window's row source, the source's texts, made only when the view asks for them.
class DataGridModel : public QAbstractTableModel {
public:
    using RowSource = std::function<QString(int record, int col)>;
    using CellEdited = std::function<void(int row, int col, const QString &text)>;

    explicit DataGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void setCols(int cols);
    void setDataRows(int rows);
    void setRowSource(int count, RowSource source);
    void setHeader(int col, const QString &text);
    [[nodiscard]] QString header(int col) const;
    void setAlignment(int col, Qt::Alignment alignment);
    [[nodiscard]] Qt::Alignment alignment(int col) const;
    void setText(int row, int col, const QString &text); // model row
    [[nodiscard]] QString text(int row, int col) const;

    enum class Paint { Back, Fore };
    void setColor(Paint which, int row, int col, const QColor &color); // invalid: the grid's own
    [[nodiscard]] QColor color(Paint which, int row, int col) const;

    // The one cell the in-place editor may open on; it follows its row when rows above it go
    // and is forgotten when its row goes. The handler receives the committed text.
    void setEditCell(const QModelIndex &index) { m_editCell = index; }
    [[nodiscard]] QModelIndex editCell() const { return m_editCell; }
    void setEditedHandler(CellEdited handler) { m_edited = std::move(handler); }

private:
    [[nodiscard]] bool contains(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    void resizeRows(int rows);
    void trimColors();

    int m_cols = 0;
    int m_rows = 0;
    QStringList m_headers;
    std::vector<Qt::Alignment> m_alignments;
    std::vector<QStringList> m_written; // an empty list: the row was not written
    RowSource m_source;
    int m_sourceRows = 0;
    std::map<std::pair<int, int>, QColor> m_back, m_fore;
    QPersistentModelIndex m_editCell;
    CellEdited m_edited;
};

} // namespace halvex
