#pragma once

#include "documents/common/ViewportPicture.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

namespace halvex {

class DataGridModel;

// A grid addressed like the program's list grids: row 0 is the header row, data rows start at
// 1; widths, heights and cell rectangles in twips. Rows are shown through a model: a row holds
// the texts written into it, or it shows a record of the window's own data through a row
// source, whose texts are made only for the rows on the screen; a list of 10001 records costs
// no more to show than one of 10. Columns keep at least the width they were given and widen to
// their header and to the texts on screen; the last column stretches to the grid's right edge.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    // The text of column `col` of the window's record `record` (from 0).
    using RowSource = std::function<QString(int record, int col)>;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;
    DataGrid(const DataGrid &) = delete;
    DataGrid &operator=(const DataGrid &) = delete;

    void setCols(int cols);
    [[nodiscard]] int cols() const;
    // Rows including the header row (at least 1). Rows that stay keep their texts and colours.
    void setRows(int rows);
    [[nodiscard]] int rows() const;
    // Rows 1 to count show records 0 to count - 1 of the source; written texts are dropped.
    void setRowSource(int count, RowSource source);

    void setHeader(int col, const QString &text);
    [[nodiscard]] QString header(int col) const;
    void setColWidth(int col, int twips);
    // The alignment of a column's data cells (left and vertically centred until set).
    void setColAlignment(int col, Qt::Alignment alignment);
    // Every row at least this high.
    void setMinRowHeight(int twips);
    // The width that shows every column whole with room for the vertical scroll bar: the
    // columns as given and widened to their texts, the last one not stretched.
    [[nodiscard]] int naturalWidth() const;

    // Row 0 is the header. Writing a cell does not change the current cell.
    void setText(int row, int col, const QString &text);
    [[nodiscard]] QString text(int row, int col) const;
    // An invalid colour gives the cell the grid's own colour again.
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellForeColor(int row, int col, const QColor &color);
    [[nodiscard]] QColor cellBackColor(int row, int col) const;
    // The background of the header row; an invalid colour gives it the grid's own again.
    void setHeaderBackColor(const QColor &color);
    [[nodiscard]] QColor headerBackColor() const { return m_headerBack; }
    [[nodiscard]] QColor cellForeColor(int row, int col) const;

    // The current cell; row 0 when no data cell is current.
    [[nodiscard]] int currentRow() const;
    [[nodiscard]] int currentCol() const;
    void setCurrentCell(int row, int col);
    // A cell's rectangle relative to the grid's top-left corner, in twips.
    [[nodiscard]] QRect cellRect(int row, int col) const;

    // Opens the in-place editor over a data cell, holding the cell's text. Enter or the focus
    // leaving commits: cellEdited then tells the cell and the text, and the window writes both
    // its record and the cell. There is no cancel key. When the cell's row goes before the
    // commit (the rows are refilled or cut), the editor closes and nothing is committed.
    void editCell(int row, int col);
    [[nodiscard]] bool editing() const;
    // Commits the open editor's text now, as Enter would (before its row goes, say).
    void commitEdit();
    // The cells a double-click opens the editor on: a key typed on the current one of them
    // goes to cellDoubleClicked and then into the editor it opened. None until set.
    void setTypingEdits(std::function<bool(int row, int col)> edits);

Q_SIGNALS:
    // The double-clicked cell, which has become the current one; also the current cell on
    // Return, Enter or F2, so that the keyboard reaches what a double-click does there.
    void cellDoubleClicked(int row, int col);
    // The pop-up menu asked for at a global position: the right button released over the grid
    // or its header row, or the menu key (Menu, Shift+F10) at the current cell.
    void popupMenuRequested(const QPoint &globalPos);
    void cellEdited(int row, int col, const QString &text);
    // A column was given another width or widened to its texts.
    void naturalWidthChanged();

protected:
    // After rows were only appended, only the new rows are drawn: the rows above keep their
    // pixels, moved as far as the view's offset moved, so a growing list costs the same per row
    // at any length.
    void doItemsLayout() override;
    // Scroll bars the rows need show (or go) with the layout, before the next paint.
    void updateGeometries() override;
    // The cells, then the grid lines, filled as one-pixel bands where the view would stroke
    // them pixel by pixel. A repaint of a grid whose state did not change since its last whole
    // drawing (a window raised or activated, a picture grabbed) copies that drawing.
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A change of style, palette, font, enabled state or activation: no kept drawing is reused.
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] ViewportPicture::State pictureState() const;
    void paintGridLines(const QPaintEvent &event);
    // Widens the columns to their texts once the current changes have all been made.
    void scheduleFit();
    void fitColumnsToTexts();
    [[nodiscard]] int naturalColumnWidth(int col) const;
    void noteNaturalWidth();
    [[nodiscard]] bool hasPopupMenu() const; // its window takes popupMenuRequested
    // Where the menu key opens the pop-up menu: over the current cell, else the grid's corner.
    [[nodiscard]] QPoint popupPosition();

    bool m_fitPending = false;
    bool m_placingBars = false; // the scroll bars are being laid out from updateGeometries
    // Per column: the width given and the width its texts on screen asked for. The last
    // column's own width is the stretched one, so its natural width is kept here.
    std::vector<int> m_givenWidths;
    std::vector<int> m_textWidths;
    int m_naturalWidth = 0; // as last told by naturalWidthChanged
    DataGridModel *m_model = nullptr;
    std::function<bool(int row, int col)> m_typingEdits;
    QColor m_headerBack;
    // The first data row to draw at the next layout: the first appended since the last layout,
    // or a row above it whose cells changed meanwhile; -1: any other change.
    int m_appendedFrom = -1;
    ViewportPicture m_picture;
    qint64 m_changes = 0; // of the cells, the current cell, the selection and the look
};

// Text still in a cell's editor belongs to the document: every command that reads, writes or
// closes a document commits the open editors of the grids under `scope` first, as Return would.
void CommitTypedText(const QWidget &scope);

} // namespace halvex
