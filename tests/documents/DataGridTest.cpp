#include "app/Twips.h"
#include "WaitLimits.h"
#include "documents/common/DataGrid.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PeakList.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace halvex {
namespace {

// A shown grid of three columns with headers over `rows` - 1 written rows.
struct GridFixture : ::testing::Test {
    DataGrid grid;

    void SetUp() override
    {
        grid.resize(400, 300);
        grid.setCols(3);
        for (int c = 0; c < 3; ++c) {
            grid.setHeader(c, QStringLiteral("H%1").arg(c));
            grid.setColWidth(c, 1500);
        }
        grid.setRows(4);
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        grid.show();
    }

    QLineEdit *editor() const
    {
        for (QLineEdit *e : grid.findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    QPoint cellCentre(int row, int col) const
    {
        return grid.visualRect(grid.model()->index(row - 1, col)).center();
    }
};

TEST_F(GridFixture, RowSourceTextsAreMadeOnlyForTheRowsShown)
{
    int calls = 0;
    grid.setRowSource(10001, [&calls](int record, int col) {
        ++calls;
        return QStringLiteral("r%1c%2").arg(record).arg(col);
    });
    (void)grid.grab();
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 2000); // the screen shows a few dozen of the 30003 cells
    EXPECT_EQ(grid.rows(), 10002);
    EXPECT_EQ(grid.text(10001, 2), "r10000c2");
    EXPECT_EQ(grid.text(10002, 0), "");
    EXPECT_EQ(grid.header(1), "H1"); // the header row stays
    EXPECT_EQ(grid.text(0, 1), "H1");

    // Writing one cell of a source row keeps the others; cutting the rows cuts the source.
    grid.setText(5, 1, "x");
    EXPECT_EQ(grid.text(5, 0), "r4c0");
    EXPECT_EQ(grid.text(5, 1), "x");
    grid.setRows(3);
    grid.setRows(6);
    EXPECT_EQ(grid.text(2, 0), "r1c0");
    EXPECT_EQ(grid.text(4, 0), "");
    EXPECT_EQ(grid.text(5, 1), "");
}

TEST_F(GridFixture, RowsKeepTheirCellsWhenTheCountChanges)
{
    grid.setCellBackColor(3, 0, Qt::red);
    grid.setCellForeColor(1, 0, Qt::blue);
    grid.setRows(3);
    EXPECT_EQ(grid.text(2, 2), "2,2");
    grid.setRows(5);
    EXPECT_EQ(grid.text(3, 0), ""); // the cut row comes back empty, without its colour
    EXPECT_FALSE(grid.cellBackColor(3, 0).isValid());
    EXPECT_EQ(grid.cellForeColor(1, 0), QColor(Qt::blue));
    grid.setCellForeColor(1, 0, QColor());
    EXPECT_FALSE(grid.cellForeColor(1, 0).isValid());
    grid.setText(0, 2, "");
    EXPECT_EQ(grid.header(2), "");
    grid.setText(9, 0, "outside"); // a row the grid does not have: nothing
    grid.setText(1, 3, "outside");
    EXPECT_EQ(grid.rows(), 5);
}

// Rows appended one at a time to a shown grid show after every append exactly what a grid
// drawn afresh over the same cells at the same scroll position shows: while the grid follows its
// end (as the measuring windows keep their newest row in view), scrolled by the user to the
// middle or to the end of its rows, and when a row above is rewritten before the new one is laid
// out. Compared as the window shows them, not drawn again.
TEST(DataGrid, EveryAppendShowsWhatAFreshGridShows)
{
    const auto cell = [](int record, int col) { return QStringLiteral("%1.%2").arg(record + 1, 3, 10, QChar('0')).arg(col); };
    QWidget window;
    window.resize(610, 200);
    const auto make = [&window](int left) {
        auto *grid = new DataGrid(&window);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setGeometry(left, 0, 300, 200);
        grid->setCols(3);
        grid->setRows(1);
        return grid;
    };
    DataGrid *appended = make(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, WaitMs()));
    const auto settle = [] { // the work posted by the work posted, and its painting
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    const auto shown = [&window](const DataGrid &grid) {
        const QImage all = window.screen()->grabWindow(window.winId()).toImage();
        const qreal ratio = all.devicePixelRatio();
        return all.copy(QRect(grid.pos() * ratio, grid.size() * ratio));
    };
    std::vector<int> rewritten; // rows whose middle cell was written again and coloured
    const auto rewrite = [](DataGrid &grid, int row) {
        grid.setText(row, 1, QStringLiteral("again"));
        grid.setCellBackColor(row, 1, Qt::yellow);
    };
    const auto append = [&](bool followEnd, bool rewriteAbove) {
        const int row = appended->rows();
        appended->setRows(row + 1);
        for (int c = 0; c < 3; ++c)
            appended->setText(row, c, cell(row - 1, c));
        if (rewriteAbove && row > 1) {
            rewrite(*appended, row - 1);
            rewritten.push_back(row - 1);
        }
        if (followEnd)
            appended->scrollToBottom();
        settle();
        std::unique_ptr<DataGrid> fresh(make(310));
        fresh->setRowSource(row, cell);
        for (int r : rewritten)
            rewrite(*fresh, r);
        fresh->show();
        settle();
        fresh->verticalScrollBar()->setValue(appended->verticalScrollBar()->value());
        settle();
        return shown(*appended) == shown(*fresh);
    };
    QScrollBar &bar = *appended->verticalScrollBar();
    for (int n = 1; n <= 30; ++n)
        ASSERT_TRUE(append(true, n % 7 == 0)) << "following the end, " << n << " rows";
    ASSERT_GT(bar.maximum(), 10); // the grid has scrolled on the way
    for (const int scrolledTo : {bar.maximum() / 2, bar.maximum()}) {
        bar.setValue(scrolledTo);
        settle();
        for (int n = 0; n < 8; ++n)
            ASSERT_TRUE(append(false, n == 3)) << "scrolled to " << scrolledTo << ", " << appended->rows() - 1 << " rows";
    }
}

TEST_F(GridFixture, LayoutInTwips)
{
    grid.setColAlignment(1, Qt::AlignCenter);
    EXPECT_EQ(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    grid.setMinRowHeight(600); // 40 pixels
    EXPECT_GE(grid.rowHeight(0), 40);

    const QRect header = grid.cellRect(0, 1), first = grid.cellRect(1, 1), second = grid.cellRect(2, 1);
    EXPECT_EQ(header.width(), 1500);
    EXPECT_NEAR(first.width(), 1500, 15); // less the grid line
    EXPECT_EQ(first.left(), header.left());
    EXPECT_GE(first.top(), header.bottom());
    EXPECT_EQ(second.top() - first.top(), grid.rowHeight(0) * 15);
    EXPECT_EQ(grid.cellRect(1, 7), QRect());
}

TEST_F(GridFixture, DoubleClickMakesTheCellCurrentAndTheRightButtonAsksForThePopup)
{
    EXPECT_EQ(grid.currentRow(), 0);
    QSignalSpy clicked(&grid, &DataGrid::cellDoubleClicked);
    QSignalSpy popup(&grid, &DataGrid::popupMenuRequested);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(clicked[0][1].toInt(), 1);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(popup.count(), 0); // the left button asks for none

    const QPoint at = cellCentre(3, 2);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup[0][0].toPoint(), grid.viewport()->mapToGlobal(at));
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(popup.count(), 2); // over the header row too

    grid.setCurrentCell(3, 0);
    EXPECT_EQ(grid.currentRow(), 3);
}

// The keyboard reaches what the mouse reaches on the current cell: Return, Enter and F2 do what
// a double-click does, typing opens the editor where a double-click does, holding what was typed,
// and Menu or Shift+F10 ask for the pop-up menu over the cell. Keys of an open editor stay its own.
TEST_F(GridFixture, KeysOnTheCurrentCellDoWhatTheMouseDoes)
{
    QSignalSpy clicked(&grid, &DataGrid::cellDoubleClicked);
    QSignalSpy popup(&grid, &DataGrid::popupMenuRequested);
    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    // As a window does: column 1 is edited, a double-click elsewhere does something else.
    QObject::connect(&grid, &DataGrid::cellDoubleClicked, &grid, [this](int row, int col) {
        if (col == 1)
            grid.editCell(row, col);
    });
    grid.setTypingEdits([](int, int col) { return col == 1; });
    grid.setFocus();
    grid.setCurrentCell(2, 2);

    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } openKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
                    {"F2", Qt::Key_F2, Qt::NoModifier}};
    for (const auto &k : openKeys) {
        SCOPED_TRACE(k.name);
        clicked.clear();
        QTest::keyClick(&grid, k.key, k.modifiers);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked[0][0].toInt(), 2);
        EXPECT_EQ(clicked[0][1].toInt(), 2);
    }
    // Typing where a double-click does something else than edit: no double-click.
    clicked.clear();
    QTest::keyClicks(&grid, "x ");
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(grid.editing());

    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        popup.clear();
        QTest::keyClick(&grid, key, modifiers);
        ASSERT_EQ(popup.count(), 1);
        EXPECT_EQ(popup[0][0].toPoint(), grid.viewport()->mapToGlobal(cellCentre(2, 2)));
    }
    QTest::keyClick(&grid, Qt::Key_F10); // F10 alone is not the menu key
    EXPECT_EQ(popup.count(), 1);

    // Typing on an edited cell opens its editor with the typed text in place of the cell's.
    grid.setCurrentCell(3, 1);
    QTest::keyClick(&grid, 'A');
    ASSERT_TRUE(grid.editing());
    QLineEdit *e = editor();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, "b c");
    EXPECT_EQ(e->text(), "Ab c");
    // Return commits; it does not open the editor again.
    clicked.clear();
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.editing(); }, WaitMs()));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][2].toString(), "Ab c");
    EXPECT_EQ(clicked.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.editing());

    // Return and F2 open it holding the cell's text.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
        QTest::keyClick(&grid, key);
        ASSERT_TRUE(grid.editing());
        EXPECT_EQ(editor()->text(), "3,1");
        grid.commitEdit();
    }
}

TEST_F(GridFixture, EditorCommitsOnEnterOnlyIntoItsOwnCell)
{
    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    grid.editCell(2, 1);
    QLineEdit *e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), "2,1");
    EXPECT_TRUE(grid.editing());
    e->setText("note");
    QTest::keyClick(e, Qt::Key_Escape); // no cancel key
    EXPECT_TRUE(grid.editing());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.editing(); }, WaitMs()));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 2);
    EXPECT_EQ(edited[0][1].toInt(), 1);
    EXPECT_EQ(edited[0][2].toString(), "note");
    EXPECT_EQ(grid.text(2, 1), "2,1"); // the window writes the cell

    // Only the opened cell is editable, and only until it commits.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsEditable);
    grid.editCell(0, 1); // the header: no editor
    grid.editCell(9, 1);
    EXPECT_FALSE(grid.editing());
}

TEST(DataGrid, EditorCommitsWhenTheFocusLeavesIt)
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    auto *elsewhere = new QLineEdit(&window);
    grid->setGeometry(0, 0, 300, 200);
    elsewhere->setGeometry(0, 210, 100, 20);
    grid->setCols(2);
    grid->setRows(2);
    grid->setText(1, 1, "old");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, WaitMs()));
    QSignalSpy edited(grid, &DataGrid::cellEdited);
    grid->editCell(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->parent() == grid->viewport(); }, WaitMs()));
    elsewhere->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edited.count() == 1; }, WaitMs()));
    EXPECT_EQ(edited[0][2].toString(), "old"); // an unchanged text commits too
}

TEST_F(GridFixture, EditorOfARowThatGoesCommitsNothing)
{
    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    grid.editCell(3, 2);
    ASSERT_TRUE(grid.editing());
    grid.setRows(3); // row 3 is cut
    EXPECT_FALSE(grid.editing());
    grid.setRows(4);
    EXPECT_EQ(edited.count(), 0);

    grid.editCell(1, 0);
    ASSERT_TRUE(grid.editing());
    grid.setRowSource(5, [](int, int) { return QStringLiteral("other record"); }); // a refill
    EXPECT_FALSE(grid.editing());
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
}

struct PeakListCase {
    const char *name;
    PeakListColours colours;
    int peaks, valleys;
};

// Columns widen to the texts on screen but never below the width given; the last one reaches
// the grid's right edge.
TEST_F(GridFixture, ColumnsFitTheirTextsAndTheLastFillsTheGrid)
{
    const QHeaderView *header = grid.horizontalHeader();
    EXPECT_EQ(header->sectionViewportPosition(2) + header->sectionSize(2), grid.viewport()->width());
    const QString longText = QStringLiteral("Sampler 8, second reading");
    grid.setText(2, 0, longText);
    const int given = grid.columnWidth(1);
    QTRY_VERIFY(grid.columnWidth(0) > grid.fontMetrics().horizontalAdvance(longText));
    EXPECT_EQ(grid.columnWidth(1), given);
}

// A grid shown together with its rows, as a document window opening a file, is first painted
// as it stays: laid out, its columns widened to their texts and the scroll bar its rows need in
// place, so the first picture is not followed by a second one at another width.
TEST(DataGrid, FirstPaintOfANewGridIsTheFinalPicture)
{
    struct Look {
        int viewportWidth, firstColumn;
        bool scrollBar;
        bool operator==(const Look &o) const
        {
            return viewportWidth == o.viewportWidth && firstColumn == o.firstColumn && scrollBar == o.scrollBar;
        }
    };
    struct PaintLog : QObject {
        const DataGrid &grid;
        std::vector<Look> looks;
        explicit PaintLog(const DataGrid &g) : grid(g) {}
        Look now() const
        {
            return {grid.viewport()->width(), grid.columnWidth(0), grid.verticalScrollBar()->isVisible()};
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                looks.push_back(now());
            return false;
        }
    };
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, WaitMs()));
    auto *grid = new DataGrid(&window);
    PaintLog log(*grid);
    grid->viewport()->installEventFilter(&log);
    grid->setGeometry(0, 0, 400, 300);
    grid->setCols(3);
    for (int c = 0; c < 3; ++c)
        grid->setColWidth(c, 600);
    grid->show();
    grid->setRowSource(500, [](int record, int col) { return QStringLiteral("record %1, column %2").arg(record).arg(col); });
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    ASSERT_FALSE(log.looks.empty());
    EXPECT_TRUE(log.now().scrollBar);
    EXPECT_GT(log.now().firstColumn, TwipsToPixels(600));
    EXPECT_TRUE(log.looks.front() == log.now());
}

// Cells the grid draws itself look and measure exactly as the style draws and measures them:
// aligned, coloured, empty, too long for their cell, on two lines, selected.
TEST(DataGrid, CellsLookAndMeasureAsTheStyleMakesThem)
{
    struct MeasuredGrid : DataGrid {
        using DataGrid::sizeHintForColumn;
    } grid;
    grid.resize(520, 260);
    grid.setCols(4);
    const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
                                    Qt::AlignRight | Qt::AlignTop};
    for (int c = 0; c < 4; ++c) {
        grid.setColWidth(c, 1200);
        grid.setColAlignment(c, aligns[c]);
    }
    const QString texts[] = {"0.123", "-12345.6789", "", "Sampler 8, second reading of a long name", "two\nlines",
                             "1.0E-05", "Abs", "  blank edges  "};
    grid.setRows(int(std::size(texts)) + 1);
    for (int r = 1; r <= int(std::size(texts)); ++r)
        for (int c = 0; c < 4; ++c)
            grid.setText(r, c, texts[(r + c) % std::size(texts)]);
    grid.setCellBackColor(2, 1, QColor(255, 200, 0));
    grid.setCellForeColor(3, 0, Qt::red);
    grid.setCellForeColor(4, 2, Qt::blue);
    grid.setCellBackColor(4, 2, Qt::gray);
    grid.show();
    QApplication::processEvents(); // the columns fit their texts
    grid.selectionModel()->select(grid.model()->index(5, 3), QItemSelectionModel::Select);

    std::vector<int> hints;
    for (int c = 0; c < 4; ++c)
        hints.push_back(grid.sizeHintForColumn(c));
    const QImage own = grid.grab().toImage();
    grid.setItemDelegate(new QStyledItemDelegate(&grid));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.sizeHintForColumn(c), hints[size_t(c)]) << c;
    EXPECT_EQ(own, grid.grab().toImage());
}

// The grid draws the same pixels as a plain table view over the same cells, in every style,
// at the top of a long list and scrolled to its end, and when its rows end above its bottom.
TEST(DataGrid, LinesAndCellsAsAPlainTableViewDrawsThem)
{
    for (const QString &styleName : QStyleFactory::keys()) {
        for (const int rows : {4, 60}) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1, %2 rows").arg(styleName).arg(rows)));
            std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
            DataGrid grid;
            grid.setStyle(style.get());
            grid.resize(360, 240);
            grid.setCols(3);
            grid.setRows(rows);
            for (int r = 1; r < rows; ++r)
                for (int c = 0; c < 3; ++c)
                    grid.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
            grid.setCellBackColor(2, 1, Qt::yellow);
            grid.show();
            QApplication::processEvents();

            QTableView plain;
            plain.setStyle(style.get());
            plain.setModel(grid.model());
            plain.setItemDelegate(new QStyledItemDelegate(&plain));
            plain.verticalHeader()->setVisible(false);
            plain.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
            plain.horizontalHeader()->setHighlightSections(false);
            plain.horizontalHeader()->setStretchLastSection(true);
            for (int c = 0; c < 3; ++c)
                plain.setColumnWidth(c, grid.columnWidth(c));
            plain.resize(grid.size());
            plain.show();
            QApplication::processEvents();
            EXPECT_EQ(grid.grab().toImage(), plain.grab().toImage());
            grid.scrollToBottom();
            plain.scrollToBottom();
            QApplication::processEvents();
            EXPECT_EQ(grid.grab().toImage(), plain.grab().toImage());
        }
    }
}

// A grid repainted without a change copies its last drawing and makes no text; after each
// change it shows what a grid built in the changed state shows.
TEST(DataGrid, RepaintsCopyTheLastDrawingUntilTheGridChanges)
{
    struct Change {
        const char *name;
        std::function<void(DataGrid &)> apply;
    };
    const Change changes[] = {
        {"a cell written", [](DataGrid &g) { g.setText(2, 1, "written"); }},
        {"a cell coloured", [](DataGrid &g) { g.setCellBackColor(3, 0, Qt::yellow); }},
        {"scrolled", [](DataGrid &g) { g.verticalScrollBar()->setValue(4); }},
        {"current cell", [](DataGrid &g) { g.setCurrentCell(7, 2); }},
        {"column widened", [](DataGrid &g) { g.setColWidth(0, 2200); }},
        {"rows cut", [](DataGrid &g) { g.setRows(12); }},
        {"disabled", [](DataGrid &g) { g.setEnabled(false); }},
    };
    QWidget window;
    window.resize(620, 220);
    int calls = 0;
    const auto make = [&](int left) {
        auto *grid = new DataGrid(&window);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setGeometry(left, 0, 300, 220);
        grid->setCols(3);
        grid->setRowSource(100, [&calls](int record, int col) {
            ++calls;
            return QStringLiteral("r%1c%2").arg(record).arg(col);
        });
        return grid;
    };
    const auto settle = [] { // the work posted by the work posted, and its painting
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    DataGrid *kept = make(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, WaitMs()));
    settle();
    const auto shown = [&window](const DataGrid &grid) {
        const QImage all = window.screen()->grabWindow(window.winId()).toImage();
        const qreal ratio = all.devicePixelRatio();
        return all.copy(QRect(grid.pos() * ratio, grid.size() * ratio));
    };

    const int made = calls;
    kept->viewport()->update();
    settle();
    EXPECT_EQ(calls, made);

    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].name);
        changes[i].apply(*kept);
        std::unique_ptr<DataGrid> fresh(make(310));
        fresh->show();
        settle();
        for (size_t j = 0; j <= i; ++j)
            changes[j].apply(*fresh);
        settle();
        kept->viewport()->update();
        settle();
        EXPECT_EQ(shown(*kept), shown(*fresh));
    }
}

// The list pane is wide enough for every tab caption and every column of its grid.
TEST(DataPane, ReadableWidthShowsEveryTabAndColumn)
{
    FrmDataTabel pane;
    pane.SetTabNo(4);
    for (int t = 1; t <= 4; ++t)
        pane.setTabCaption(t, QStringLiteral("  Spectrum file %1.wls  ").arg(t));
    DataGrid &grid = pane.grid(0);
    grid.setCols(8);
    for (int c = 0; c < 8; ++c)
        grid.setHeader(c, QStringLiteral("Transmittance %1").arg(c));
    pane.resize(pane.readableWidth(), 200);
    pane.show();
    const QTabBar *tabs = pane.findChild<QTabBar *>();
    ASSERT_TRUE(tabs);
    for (int t = 0; t < 4; ++t)
        EXPECT_LE(tabs->tabRect(t).right(), tabs->width()) << t;
    EXPECT_GE(grid.viewport()->width(), grid.horizontalHeader()->length());
}

// The readable width follows the columns' texts, the last column's too, and not the pane's
// own width: a widened pane stretches its last column without asking for more.
TEST(DataPane, ReadableWidthFollowsTextsNotThePanesWidth)
{
    FrmDataTabel pane;
    pane.SetTabNo(2);
    for (int g = 0; g < 2; ++g) {
        pane.grid(g).setCols(2);
        pane.grid(g).setColWidth(0, 600);
        pane.grid(g).setColWidth(1, 600);
        pane.grid(g).setRows(3);
    }
    pane.resize(pane.readableWidth(), 200);
    pane.show();
    const int headersOnly = pane.readableWidth();
    pane.resize(3 * headersOnly, 200);
    QApplication::processEvents();
    EXPECT_EQ(pane.readableWidth(), headersOnly);

    QSignalSpy changed(&pane, &FrmDataTabel::readableWidthChanged);
    pane.grid(1).setText(2, 1, QStringLiteral("a long text in the last column of the second tab"));
    ASSERT_TRUE(changed.wait(WaitMs()));
    const int widened = pane.readableWidth();
    EXPECT_GT(widened, headersOnly + pane.fontMetrics().horizontalAdvance(QStringLiteral("a long text in the")));
    pane.resize(3 * widened, 200);
    QApplication::processEvents();
    EXPECT_EQ(pane.readableWidth(), widened);
}

TEST(PeakList, RowsTakeTheKindsColourInTheChosenCell)
{
    const QColor peak(255, 0, 128), valley(0, 128, 255);
    const PeakListCase cases[] = {
        {"number background", {0, PeakCellColour::Background, peak, valley, Qt::white}, 2, 1},
        {"number text", {0, PeakCellColour::Text, peak, valley, QColor()}, 1, 2},
        {"second column", {1, PeakCellColour::Background, peak, valley, Qt::white}, 1, 1},
        {"valleys only", {0, PeakCellColour::Background, peak, valley, Qt::white}, 0, 2},
        {"nothing found", {0, PeakCellColour::Background, peak, valley, Qt::white}, 0, 0},
        {"nothing found, grid's own colour", {0, PeakCellColour::Text, peak, valley, QColor()}, 0, 0},
    };
    for (const PeakListCase &c : cases) {
        SCOPED_TRACE(c.name);
        DataGrid grid;
        grid.setCols(4);
        // A previous, longer list with colours everywhere.
        grid.setRows(6);
        for (int r = 1; r < 6; ++r) {
            grid.setCellBackColor(r, c.colours.column, Qt::gray);
            grid.setCellForeColor(r, c.colours.column, Qt::gray);
        }
        std::vector<QStringList> peaks, valleys;
        int number = 0;
        for (int i = 0; i < c.peaks; ++i)
            peaks.push_back({QString::number(++number), "p", "1.000"});
        for (int i = 0; i < c.valleys; ++i)
            valleys.push_back({QString::number(++number), "v", "0.100", "50.0"});
        FillPeakList(grid, peaks, valleys, 4, c.colours);

        const int found = c.peaks + c.valleys;
        ASSERT_EQ(grid.rows(), std::max(found, 1) + 1);
        auto colour = [&](int row) {
            return c.colours.how == PeakCellColour::Background ? grid.cellBackColor(row, c.colours.column)
                                                               : grid.cellForeColor(row, c.colours.column);
        };
        for (int r = 1; r <= found; ++r) {
            EXPECT_EQ(grid.text(r, 0), QString::number(r));
            EXPECT_EQ(grid.text(r, 1), r <= c.peaks ? "p" : "v");
            EXPECT_EQ(colour(r), r <= c.peaks ? peak : valley);
        }
        if (c.peaks > 0) {
            EXPECT_EQ(grid.text(1, 3), ""); // a short row leaves the rest empty
        }
        if (found == 0) {
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(grid.text(1, col), "");
            EXPECT_EQ(colour(1), c.colours.empty);
        }
    }
}

} // namespace
} // namespace halvex
