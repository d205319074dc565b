#include "documents/common/DataGrid.h"

#include "app/FormFit.h"
#include "app/Twips.h"
#include "documents/common/DataGridModel.h"
#include "documents/common/GridCellDelegate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kMostRowsMeasured = 200; // of a hidden grid, or of one whose screen shows no end

enum class GridKey { Other, Open, Menu, Typed };

// Return, Enter and F2 do what a double-click does; Menu and Shift+F10 ask for the pop-up
// menu; a printable character (a space too) is typed.
GridKey KindOfKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: return modifiers == Qt::NoModifier ? GridKey::Open : GridKey::Other;
    case Qt::Key_Menu: return GridKey::Menu;
    case Qt::Key_F10: return modifiers == Qt::ShiftModifier ? GridKey::Menu : GridKey::Other;
    default: break;
    }
    const QString text = key.text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint()
                       && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return typed ? GridKey::Typed : GridKey::Other;
}

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DataGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(*m_model, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the window's next control (the other grid of a window with two);
    // the arrow keys move among the cells.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setGridStyle(Qt::NoPen); // the lines are drawn by paintEvent
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::scheduleFit);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::scheduleFit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::scheduleFit);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &DataGrid::scheduleFit);
    horizontalHeader()->viewport()->installEventFilter(this);
    // The view leaves cells changed while a layout is pending to that layout to draw.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft) {
        if (m_appendedFrom >= 0)
            m_appendedFrom = std::min(m_appendedFrom, topLeft.row());
    });
    const auto changed = [this] { ++m_changes; };
    connect(m_model, &QAbstractItemModel::dataChanged, this, changed);
    connect(m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, changed);
    connect(m_model, &QAbstractItemModel::columnsMoved, this, changed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
    m_model->setEditedHandler([this](int row, int col, const QString &text) { Q_EMIT cellEdited(row + 1, col, text); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setCols(int cols)
{
    m_appendedFrom = -1;
    m_model->setCols(cols);
    m_givenWidths.resize(size_t(std::max(0, this->cols())));
    m_textWidths.resize(m_givenWidths.size());
    noteNaturalWidth();
}

int DataGrid::cols() const { return m_model->columnCount(); }

void DataGrid::setRows(int rows)
{
    const int before = m_model->rowCount(), after = std::max(0, rows - 1);
    m_appendedFrom = after > before ? (m_appendedFrom >= 0 ? std::min(m_appendedFrom, before) : before) : -1;
    m_model->setDataRows(after);
}

void DataGrid::doItemsLayout()
{
    const int from = m_appendedFrom;
    m_appendedFrom = -1;
    if (from < 0 || !isVisible()) {
        QTableView::doItemsLayout();
        return;
    }
    const QHeaderView *h = horizontalHeader(), *v = verticalHeader();
    const int left = h->offset(), top = v->offset();
    updateGeometries();
    if (h->offset() != left) {
        viewport()->update();
        return;
    }
    // A list scrolled to its end shows its last row at the bottom edge; once rows come below,
    // the view sets its offset to the top row's start without moving the pixels drawn. The
    // drawn rows move with it (its children are already placed for the new offset).
    if (v->offset() != top)
        viewport()->scroll(0, top - v->offset(), viewport()->rect());
    const int y = rowViewportPosition(from);
    viewport()->update(QRect(0, y, viewport()->width(), viewport()->height() - y));
}

// The view shows or hides a scroll bar only from a queued call after its range changed, so a
// grid would first be drawn without the bar its rows need and then drawn again, narrower; the
// bars are placed here at once instead (once: the new viewport size updates the geometries
// again, and what that changes is left to the view's own call). Overlay bars take no room.
void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_placingBars || !isVisible() || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
        return;
    const auto misplaced = [](const QScrollBar *bar, Qt::ScrollBarPolicy policy) {
        return policy == Qt::ScrollBarAsNeeded && (bar->maximum() > bar->minimum()) != bar->isVisible();
    };
    if (misplaced(verticalScrollBar(), verticalScrollBarPolicy())
        || misplaced(horizontalScrollBar(), horizontalScrollBarPolicy())) {
        m_placingBars = true;
        setViewportMargins(viewportMargins()); // lays the bars and the viewport out again
        m_placingBars = false;
    }
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    const ViewportPicture::State state = pictureState();
    if (m_picture.paintKept(*viewport(), event->region(), state))
        return;
    QTableView::paintEvent(event);
    paintGridLines(*event);
    m_picture.keepDrawn(*viewport(), event->region(), state);
}

void DataGrid::hideEvent(QHideEvent *event)
{
    m_picture.clear();
    QTableView::hideEvent(event);
}

void DataGrid::changeEvent(QEvent *event)
{
    ++m_changes;
    QTableView::changeEvent(event);
}

// Everything the viewport's pixels depend on besides the cells' texts: its size and scroll
// position, the columns and rows, the changes of the cells, the current cell and the
// selection, the focus, the window's activation and the look.
ViewportPicture::State DataGrid::pictureState() const
{
    const QHeaderView *h = horizontalHeader(), *v = verticalHeader();
    const QModelIndex current = currentIndex();
    ViewportPicture::State shown{viewport()->width(), viewport()->height(), qRound64(devicePixelRatioF() * 1000),
                                 h->offset(), v->offset(), v->count(), v->length(), v->defaultSectionSize(),
                                 m_changes, current.row(), current.column(), hasFocus(), isActiveWindow(),
                                 isEnabled(), qint64(state()), showGrid(), layoutDirection(), qint64(palette().cacheKey()),
                                 qint64(qHash(font().key())), qint64(reinterpret_cast<quintptr>(style()))};
    for (int col = 0; col < h->count(); ++col)
        shown.push_back(h->isSectionHidden(col) ? -1 : h->sectionSize(col));
    if (viewport()->testAttribute(Qt::WA_Hover) && viewport()->underMouse()) {
        const QModelIndex hovered = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
        shown.insert(shown.end(), {hovered.row(), hovered.column()});
    }
    return shown;
}

// Under each row and right of each column, up to the end of the last row and column: filled
// as one-pixel bands where the view would stroke them pixel by pixel.
void DataGrid::paintGridLines(const QPaintEvent &event)
{
    const QHeaderView *h = horizontalHeader(), *v = verticalHeader();
    if (!showGrid() || h->count() == 0 || v->count() == 0)
        return;
    const QRect cells(0, 0, h->length() - h->offset(), v->length() - v->offset());
    const QRect area = event.region().boundingRect() & cells;
    if (area.isEmpty())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    painter.setClipRegion(event.region() & cells);
    // Bands of one device pixel: at a fractional scale a band of one logical pixel covers one
    // or two device pixels by where it falls, and the lines would differ in thickness.
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };
    const int left = device(area.left()), width = device(area.right() + 1) - left;
    const int top = device(area.top()), height = device(area.bottom() + 1) - top;
    const int lastRow = rowAt(area.bottom()) < 0 ? m_model->rowCount() - 1 : rowAt(area.bottom());
    for (int row = std::max(0, rowAt(area.top())); row <= lastRow; ++row)
        painter.fillRect(left, device(rowViewportPosition(row) + rowHeight(row)) - 1, width, 1, color);
    const int lastCol = columnAt(area.right()) < 0 ? h->count() - 1 : columnAt(area.right());
    for (int col = std::max(0, columnAt(area.left())); col <= lastCol; ++col) {
        if (!isColumnHidden(col))
            painter.fillRect(device(columnViewportPosition(col) + columnWidth(col)) - 1, top, 1, height, color);
    }
}

int DataGrid::rows() const { return m_model->rowCount() + 1; }

void DataGrid::setRowSource(int count, RowSource source)
{
    m_appendedFrom = -1;
    m_model->setRowSource(std::max(0, count), std::move(source));
}

void DataGrid::setHeader(int col, const QString &text)
{
    m_model->setHeader(col, text);
    FitColumnsToHeaders(this);
    noteNaturalWidth();
}

QString DataGrid::header(int col) const { return m_model->header(col); }

void DataGrid::setColWidth(int col, int twips)
{
    setColumnWidth(col, TwipsToPixels(twips));
    FitColumnsToHeaders(this); // never narrower than its header's text
    if (col >= 0 && col < int(m_givenWidths.size())) {
        m_givenWidths[size_t(col)] = TwipsToPixels(twips);
        m_textWidths[size_t(col)] = 0;
    }
    noteNaturalWidth();
}

int DataGrid::naturalColumnWidth(int col) const
{
    const QHeaderView *h = horizontalHeader();
    if (h->isSectionHidden(col))
        return 0;
    if (!h->stretchLastSection() || col != cols() - 1 || size_t(col) >= m_givenWidths.size())
        return columnWidth(col);
    return std::max({m_givenWidths[size_t(col)], m_textWidths[size_t(col)], HeaderNeed(h, col)});
}

int DataGrid::naturalWidth() const
{
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int col = 0; col < cols(); ++col)
        width += naturalColumnWidth(col);
    return width;
}

void DataGrid::noteNaturalWidth()
{
    const int width = naturalWidth();
    if (width == m_naturalWidth)
        return;
    m_naturalWidth = width;
    Q_EMIT naturalWidthChanged();
}

void DataGrid::setColAlignment(int col, Qt::Alignment alignment) { m_model->setAlignment(col, alignment); }

void DataGrid::setMinRowHeight(int twips)
{
    const int pixels = TwipsToPixels(twips);
    verticalHeader()->setMinimumSectionSize(pixels);
    if (verticalHeader()->defaultSectionSize() < pixels)
        verticalHeader()->setDefaultSectionSize(pixels);
}

void DataGrid::setText(int row, int col, const QString &text)
{
    if (row == 0)
        setHeader(col, text);
    else
        m_model->setText(row - 1, col, text);
}

QString DataGrid::text(int row, int col) const { return row == 0 ? m_model->header(col) : m_model->text(row - 1, col); }

void DataGrid::setCellBackColor(int row, int col, const QColor &color)
{
    m_model->setColor(DataGridModel::Paint::Back, row - 1, col, color);
}

void DataGrid::setHeaderBackColor(const QColor &color)
{
    m_headerBack = color;
    horizontalHeader()->setStyleSheet(
        color.isValid() ? QStringLiteral("QHeaderView::section { background-color: %1; }").arg(color.name()) : QString());
}

void DataGrid::setCellForeColor(int row, int col, const QColor &color)
{
    m_model->setColor(DataGridModel::Paint::Fore, row - 1, col, color);
}

QColor DataGrid::cellBackColor(int row, int col) const { return m_model->color(DataGridModel::Paint::Back, row - 1, col); }

QColor DataGrid::cellForeColor(int row, int col) const { return m_model->color(DataGridModel::Paint::Fore, row - 1, col); }

int DataGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int DataGrid::currentCol() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void DataGrid::setCurrentCell(int row, int col)
{
    const QModelIndex at = m_model->index(row - 1, col);
    if (at.isValid())
        setCurrentIndex(at);
}

QRect DataGrid::cellRect(int row, int col) const
{
    QRect pixels;
    if (row == 0) {
        const QHeaderView *h = horizontalHeader();
        if (col < 0 || col >= h->count())
            return {};
        pixels = QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        pixels.translate(h->viewport()->mapTo(this, QPoint(0, 0)));
    } else {
        pixels = visualRect(m_model->index(row - 1, col));
        if (pixels.isNull())
            return {};
        pixels.translate(viewport()->mapTo(this, QPoint(0, 0)));
    }
    return QRect(pixels.topLeft() * kScreenTwipsPerPixel, pixels.size() * kScreenTwipsPerPixel);
}

void DataGrid::editCell(int row, int col)
{
    const QModelIndex at = m_model->index(row - 1, col);
    if (!at.isValid())
        return;
    m_model->setEditCell(at);
    setCurrentIndex(at);
    edit(at);
}

void DataGrid::scheduleFit()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &DataGrid::fitColumnsToTexts, Qt::QueuedConnection);
}

// Only the rows on screen are measured (a hidden grid: its first rows), so a long list costs
// no more than a short one. The view's pending layout is done first: the rows measured are the
// ones the next paint shows, and that paint then finds the grid laid out and fitted, its
// scroll bars placed, so the first picture of new rows is the final one.
void DataGrid::fitColumnsToTexts()
{
    m_fitPending = false;
    if (isVisible())
        executeDelayedItemsLayout();
    const int rows = m_model->rowCount();
    int first = 0, last = rows - 1;
    if (isVisible()) {
        first = std::max(0, rowAt(0));
        const int bottom = rowAt(viewport()->height() - 1);
        if (bottom >= 0)
            last = bottom;
    }
    last = std::min(last, first + kMostRowsMeasured - 1);
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QHeaderView *h = horizontalHeader();
    for (int col = 0; col < h->count(); ++col) {
        if (h->isSectionHidden(col))
            continue;
        int need = 0;
        for (int row = first; row <= last; ++row)
            need = std::max(need, itemDelegate()->sizeHint(option, m_model->index(row, col)).width());
        if (showGrid())
            ++need;
        if (columnWidth(col) < need)
            setColumnWidth(col, need);
        if (size_t(col) < m_textWidths.size())
            m_textWidths[size_t(col)] = std::max(m_textWidths[size_t(col)], need);
    }
    noteNaturalWidth();
}

bool DataGrid::editing() const { return state() == QAbstractItemView::EditingState; }

void DataGrid::commitEdit()
{
    const QPointer<QWidget> editor = editing() ? indexWidget(m_model->editCell()) : nullptr;
    if (!editor)
        return;
    commitData(editor);
    if (editor) // the window's answer to the edit may have refilled the rows, closing it
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CommitTypedText(const QWidget &scope)
{
    for (DataGrid *grid : scope.findChildren<DataGrid *>())
        grid->commitEdit();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    setCurrentIndex(at);
    Q_EMIT cellDoubleClicked(at.row() + 1, at.column());
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT popupMenuRequested(event->globalPosition().toPoint());
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            Q_EMIT popupMenuRequested(mouse->globalPosition().toPoint());
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::setTypingEdits(std::function<bool(int row, int col)> edits) { m_typingEdits = std::move(edits); }

// Keys that reach the grid from its open editor (an ignored Return) are the editor's. A grid
// whose double-click or pop-up menu nobody takes leaves the keys to the view and its window
// (Return to a dialog's default button).
void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const GridKey key = editing() ? GridKey::Other : KindOfKey(*event);
    const QModelIndex current = currentIndex();
    const int row = current.row() + 1, col = current.column();
    if (key == GridKey::Menu && hasPopupMenu()) {
        Q_EMIT popupMenuRequested(popupPosition());
        return;
    }
    if (key == GridKey::Open && current.isValid()
        && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::cellDoubleClicked))) {
        Q_EMIT cellDoubleClicked(row, col);
        return;
    }
    if (key == GridKey::Typed && current.isValid() && m_typingEdits && m_typingEdits(row, col)) {
        Q_EMIT cellDoubleClicked(row, col);
        if (QWidget *editor = editing() ? indexWidget(m_model->editCell()) : nullptr) {
            QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// The menu key's pop-up menu comes with its key press; the context-menu event a platform may
// send for the same key goes no further.
void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse || !hasPopupMenu())
        event->ignore();
}

bool DataGrid::hasPopupMenu() const { return isSignalConnected(QMetaMethod::fromSignal(&DataGrid::popupMenuRequested)); }

QPoint DataGrid::popupPosition()
{
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        scrollTo(current);
        const QRect cell = visualRect(current) & viewport()->rect();
        if (!cell.isEmpty())
            return viewport()->mapToGlobal(cell.center());
    }
    return viewport()->mapToGlobal(QPoint(0, 0));
}

} // namespace halvex
