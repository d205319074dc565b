#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

namespace halvex {

class DataGridModel;

// Draws and measures a DataGrid's cells. A cell whose text fits it on one line, neither
// selected, current nor under the mouse, is drawn straight from the model, placed as the
// style places it; its laid-out text is kept, so a screen of numbers costs no style round
// trip and no new layout when it is drawn again. Every other cell is drawn by the style.
// The in-place editor commits on Enter and when it loses the focus; Escape does not cancel.
class GridCellDelegate : public QStyledItemDelegate {
public:
    GridCellDelegate(const DataGridModel &model, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    struct Key {
        QString text;
        int width = 0;  // of the line
        int layout = 0; // alignment and wrapping
        bool operator==(const Key &other) const
        {
            return width == other.width && layout == other.layout && text == other.text;
        }
        friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.text, key.width, key.layout); }
    };

    // The text of a cell laid out on one line of the cell's room with the column's alignment, or
    // null when it needs more than one line or more than the room.
    [[nodiscard]] const QTextLayout *oneLine(const QStyleOptionViewItem &option, Qt::Alignment alignment,
                                             const QString &text, int width) const;

    const DataGridModel &m_model;
    mutable QHash<Key, std::shared_ptr<QTextLayout>> m_lines; // in m_font; null: not one line
    mutable QFont m_font;
};

} // namespace halvex
