#include "documents/common/GridCellDelegate.h"

#include "documents/common/DataGridModel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

#include <cmath>

namespace halvex {
namespace {

constexpr QStyle::State kStyledStates = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
constexpr int kMostKeptLines = 2048; // the kept layouts are dropped when more would be kept

// The room the style leaves between a cell's edge and its text, on either side.
int TextMargin(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1 : 1;
}

QPalette::ColorGroup TextGroup(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

GridCellDelegate::GridCellDelegate(const DataGridModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

// Laid out as the style lays out a cell's text: its alignment and wrapping over the room's width.
const QTextLayout *GridCellDelegate::oneLine(const QStyleOptionViewItem &option, Qt::Alignment alignment,
                                             const QString &text, int width) const
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || width <= 0)
        return nullptr;
    const bool wrap = option.features & QStyleOptionViewItem::WrapText;
    const Qt::Alignment align = QStyle::visualAlignment(option.direction, alignment);
    const Key key{text, width, int(align) | (wrap ? 1 << 30 : 0) | (option.direction == Qt::RightToLeft ? 1 << 29 : 0)};
    if (option.font != m_font || m_lines.size() >= kMostKeptLines) {
        m_lines.clear();
        m_font = option.font;
    }
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        auto layout = std::make_shared<QTextLayout>(text, option.font);
        QTextOption textOption;
        textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        textOption.setTextDirection(option.direction);
        textOption.setAlignment(align);
        layout->setTextOption(textOption);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(width);
        layout->endLayout();
        const bool fits = layout->lineCount() == 1 && layout->lineAt(0).naturalTextWidth() <= width;
        it = m_lines.insert(key, fits ? layout : nullptr);
    }
    return it->get();
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.model() != &m_model || (option.state & kStyledStates)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Qt::Alignment alignment = m_model.alignment(index.column());
    const QString text = m_model.text(index.row(), index.column());
    const int margin = TextMargin(option);
    const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
    const QTextLayout *layout = oneLine(option, alignment, text, room.width());
    if (!layout && !text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index); // wrapped or cut short: the style's way
        return;
    }
    const QColor back = m_model.color(DataGridModel::Paint::Back, index.row(), index.column());
    if (back.isValid())
        painter->fillRect(option.rect, back);
    if (!layout)
        return;
    QColor fore = m_model.color(DataGridModel::Paint::Fore, index.row(), index.column());
    if (!fore.isValid())
        fore = option.palette.color(TextGroup(option.state), QPalette::Text);
    const QTextLine line = layout->lineAt(0);
    const QRect placed =
        QStyle::alignedRect(option.direction, alignment, QSize(int(line.width()), int(line.height())), room);
    const QPen pen = painter->pen();
    painter->setPen(fore);
    line.draw(painter, placed.topLeft());
    painter->setPen(pen);
}

// A single line of text is measured from the layout it is drawn with. The view draws a cell
// left of its grid line: a text that fits that room is measured there, so its paint finds the
// layout kept (its width and height are the same on any room it fits on one line).
QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QTableView *>(option.widget);
    if (index.model() != &m_model || !view)
        return QStyledItemDelegate::sizeHint(option, index);
    const Qt::Alignment alignment = m_model.alignment(index.column());
    const int margin = TextMargin(option);
    const QString text = m_model.text(index.row(), index.column());
    const int room = view->columnWidth(index.column()) - 2 * margin;
    const QTextLayout *layout = view->showGrid() ? oneLine(option, alignment, text, room - 1) : nullptr;
    if (!layout)
        layout = oneLine(option, alignment, text, room);
    if (!layout)
        return QStyledItemDelegate::sizeHint(option, index);
    const QTextLine line = layout->lineAt(0);
    return QSize(int(std::ceil(line.naturalTextWidth())) + 2 * margin, int(std::ceil(line.height())));
}

bool GridCellDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace halvex
