// Text typed into a cell and not confirmed with Return is the document's for every command that
// reads, writes or closes it, whichever road the command comes by: the key, the menu, the tool
// bar, a pop-up menu, the window's frame, the quit.
#include "AllWindows.h"
#include "MainWindowFixture.h"
#include "WaitLimits.h"

#include "datafiles/BasicFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/QuaFile.h"
#include "documents/common/DataGrid.h"
#include "shell/CommandBars.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <functional>

using namespace halvex;

namespace {

constexpr int kSave = 110, kSaveAs = 111, kTextExport = 120;

// A cell of an example file and how its saved text is read back.
struct TypedCell {
    const char *file;
    const char *gridHeader; // a header of the grid the cell is in, to tell two grids apart
    int row;
    const char *column;
    std::function<QString(const QString &path, int row)> saved;
};

QString SavedBasicNote(const QString &path, int row)
{
    const auto c = BasicFileReadAll(path);
    return c ? c->records.at(size_t(row - 1)).Note : QStringLiteral("<unreadable>");
}

QString SavedDnaName(const QString &path, int row)
{
    const auto c = DnaFileReadAll(path);
    return c ? c->records.at(size_t(row - 1)).Name : QStringLiteral("<unreadable>");
}

QString SavedStandardName(const QString &path, int row)
{
    const auto c = QuaFileReadAll(path);
    return c ? c->param.StdName.at(size_t(row - 1)) : QStringLiteral("<unreadable>");
}

QString SavedSampleNote(const QString &path, int row)
{
    const auto c = QuaFileReadAll(path);
    return c ? c->records.at(size_t(row - 1)).Note : QStringLiteral("<unreadable>");
}

QString FileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

class TypedText : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterAllWindows(main->windowFactories());
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
    }

    // Opens a copy of the example, clicks the cell and types `text` with no Return: the cell's
    // editor stands open with it.
    QString openAndType(const TypedCell &cell, const QString &text)
    {
        const QString path = dir.filePath(QString::fromLatin1(cell.file));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(HALVEX_EXAMPLES_DIR "/") + cell.file, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        main->OpenFileByName(path);
        DataGrid *grid = gridWith(QString::fromLatin1(cell.gridHeader));
        if (!grid) {
            ADD_FAILURE() << "no grid with the header " << cell.gridHeader;
            return path;
        }
        const int col = column(*grid, QString::fromLatin1(cell.column));
        const QRect pixels = grid->visualRect(grid->model()->index(cell.row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, pixels.center());
        for (const QChar c : text)
            QTest::keyClick(main->windowHandle(), c.toLatin1());
        EXPECT_TRUE(grid->editing()) << "typing on the cell opened no editor";
        return path;
    }

    DataGrid *gridWith(const QString &header) const
    {
        auto *window = dynamic_cast<QWidget *>(main->ActiveForm());
        if (!window)
            return nullptr;
        for (DataGrid *grid : window->findChildren<DataGrid *>())
            if (column(*grid, header) >= 0)
                return grid;
        return nullptr;
    }

    static int column(const DataGrid &grid, const QString &header)
    {
        for (int col = 0; col < grid.cols(); ++col)
            if (grid.header(col) == header)
                return col;
        return -1;
    }

    void byKey(Qt::Key key) { QTest::keyClick(main->windowHandle(), key, Qt::ControlModifier); }

    // The menu bar's title, then the entries down to the command's (File > Output > Text),
    // each clicked once the menu it stands in is shown.
    void byMenu(int command)
    {
        QAction *action = main->commandBars().action(command);
        QMenuBar *bar = main->menuBar();
        for (QAction *title : bar->actions()) {
            const QList<QAction *> path = pathTo(title, action);
            if (path.isEmpty())
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            for (int i = 1; i < path.size(); ++i) {
                QMenu *menu = path[i - 1]->menu();
                ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, WaitMs())) << "a menu did not open";
                const QPoint at = menu->actionGeometry(path[i]).center();
                QTest::mouseMove(menu, at);
                if (!path[i]->menu())
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            }
            return;
        }
        FAIL() << "no menu holds command " << command;
    }

    // The entries from `entry` down to `action` through the submenus, empty when none leads there.
    static QList<QAction *> pathTo(QAction *entry, QAction *action)
    {
        if (entry == action)
            return {entry};
        if (QMenu *menu = entry->menu())
            for (QAction *inner : menu->actions())
                if (QList<QAction *> rest = pathTo(inner, action); !rest.isEmpty())
                    return QList<QAction *>{entry} + rest;
        return {};
    }

    void byToolBar(int command)
    {
        const CommandBars &bars = main->commandBars();
        for (QToolBar *bar : main->findChildren<QToolBar *>())
            if (QWidget *button = bar->widgetForAction(bars.action(command))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        FAIL() << "no tool bar holds command " << command;
    }
};

const TypedCell kCells[] = {
    {"photometry.bas", "Note", 2, "Note", SavedBasicNote},
    {"nucleic-acid.dna", "Sample Name", 1, "Sample Name", SavedDnaName},
    {"protein-standards.qua", "Conc.", 2, "Name", SavedStandardName},
    {"protein-standards.qua", "Note.", 1, "Note.", SavedSampleNote},
};

// Save, by its key, the menu and the tool bar, in every grid that takes typing: the file holds
// what the cell shows.
TEST_F(TypedText, IsSavedByEveryRoad)
{
    const struct {
        const char *name;
        std::function<void()> save;
    } roads[] = {
        {"Ctrl+S", [this] { byKey(Qt::Key_S); }},
        {"File > Save", [this] { byMenu(kSave); }},
        {"tool bar", [this] { byToolBar(kSave); }},
    };
    for (const TypedCell &cell : kCells)
        for (const auto &road : roads) {
            SCOPED_TRACE(std::string(cell.file) + " " + cell.column + " by " + road.name);
            const QString path = openAndType(cell, QStringLiteral("zzz"));
            road.save();
            EXPECT_EQ(cell.saved(path, cell.row), QStringLiteral("zzz"));
            EXPECT_FALSE(main->ActiveForm()->asksBeforeClosing()) << "the document still counts a change";
            main->CommandBars_Execute(114); // Close All
            ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
        }
}

// Save As and the text export write the typed text; a close, by its key or the window's frame,
// counts it as a change and asks, and Yes saves it; so does the quit.
TEST_F(TypedText, IsWrittenAndAskedAboutOnClose)
{
    const TypedCell &cell = kCells[0];
    const QString other = dir.filePath(QStringLiteral("other.bas"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    const struct {
        const char *name;
        QStringList paths; // the file dialogs' answers
        std::function<void()> give;
        std::function<QString(const QString &path)> written;
    } roads[] = {
        {"File > Save As", {other}, [this] { byMenu(kSaveAs); },
         [&](const QString &) { return SavedBasicNote(other, cell.row); }},
        {"text export", {text}, [this] { byMenu(kTextExport); },
         [&](const QString &) { return FileText(text).contains(QLatin1String("zzz")) ? QStringLiteral("zzz") : FileText(text); }},
        {"Ctrl+W", {}, [this] { byKey(Qt::Key_W); }, [&](const QString &p) { return SavedBasicNote(p, cell.row); }},
        {"frame", {}, [this] { main->mdiArea()->currentSubWindow()->close(); },
         [&](const QString &p) { return SavedBasicNote(p, cell.row); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        const QString path = openAndType(cell, QStringLiteral("zzz"));
        dialogs->shown.clear();
        dialogs->paths.assign(road.paths.begin(), road.paths.end());
        dialogs->answers = {CommonDialog::Answer::Yes, CommonDialog::Answer::Yes};
        road.give();
        EXPECT_EQ(road.written(path), QStringLiteral("zzz"));
        main->CommandBars_Execute(114);
        QTRY_VERIFY_WITH_TIMEOUT(main->mdiArea()->subWindowList().isEmpty(), WaitMs());
    }

    // The quit: its own question, then the document's save question.
    const QString path = openAndType(cell, QStringLiteral("zzz"));
    dialogs->shown.clear();
    dialogs->answers = {CommonDialog::Answer::Yes, CommonDialog::Answer::Yes};
    main->close();
    EXPECT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(SavedBasicNote(path, cell.row), QStringLiteral("zzz"));
}

} // namespace
