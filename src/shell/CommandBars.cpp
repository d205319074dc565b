/*
 * Builds the main window's menus and toolbars from the static layouts and keeps one QAction per
 * command number, made on first use and cached. Menu, toolbar and pop-up entries of a command
 * therefore share one action, its check state and its icon. build() must run once before the bars
 * are used. Later, applyIconSize and setIconNumber re-icon the cached actions, and arrangeToolbars
 * re-docks the four bars. The Window list is rebuilt each time its menu opens.
 */
#include "shell/CommandBars.h"

#include "documents/common/CommandIcons.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace halvex {
namespace {

// The actions of these command numbers are made checkable.
constexpr int kViewCommands[] = {202, 203, 204, 205, 206, 207, 209};

} // namespace

CommandBars::CommandBars(QMainWindow &window, QMdiArea &workspace)
    : QObject(&window)
    , m_window(window)
    , m_workspace(workspace)
{
    // Runs before build(), so the theme search is set up before any action asks for its icon.
    UseIconThemeFallback();
}

QAction *CommandBars::makeAction(int command)
{
    // A command that appears in several places, such as 102 in the File menu and on the first
    // toolbar, gets back the same action.
    if (QAction *existing = m_actions.value(command))
        return existing;
    auto *action = new QAction(ResString(CaptionString(command)), this);
    action->setData(command);
    action->setIcon(CommandIcon(command, m_big));
    action->setShortcuts(CommandKeys(command));
    // The OR keeps the flag once any entry matches: 205 ends checkable, 102 stays unchecked.
    for (int view : kViewCommands)
        action->setCheckable(action->isCheckable() || view == command);
    // The command number in data() is what showPopup returns, and every trigger reports it through
    // executed().
    connect(action, &QAction::triggered, this, [this, command] { Q_EMIT executed(command); });
    m_actions.insert(command, action);
    return action;
}

void CommandBars::addItems(QMenu *menu, const std::vector<CommandItem> &items)
{
    for (const CommandItem &item : items) {
        if (item.beginGroup)
            menu->addSeparator();
        // This entry adds no action of its own. The window entries are appended at the end of the
        // menu each time it opens, after the separator of its group.
        if (item.id == CmdWindowList) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
            continue;
        }
        // An item with children becomes a submenu titled by its own id's string, filled
        // recursively.
        if (!item.children.empty()) {
            QMenu *sub = menu->addMenu(ResString(item.id));
            addItems(sub, item.children);
            continue;
        }
        menu->addAction(makeAction(item.id));
    }
}

void CommandBars::build()
{
    for (const MenuLayout &layout : MenuBarLayout()) {
        QMenu *menu = m_window.menuBar()->addMenu(ResString(layout.titleString));
        addItems(menu, layout.items);
    }
    for (const ToolbarLayout &layout : ToolbarLayouts()) {
        auto *bar = new QToolBar(ResString(layout.titleString), &m_window);
        // Each bar gets a distinct object name, such as "bar202", which QMainWindow::saveState
        // uses to tell bars apart.
        bar->setObjectName(QStringLiteral("bar%1").arg(layout.titleString));
        for (const CommandItem &item : layout.items) {
            // No separator is added before a bar's first entry, even when that entry starts a
            // group (402 on the second bar).
            if (item.beginGroup && !bar->actions().isEmpty())
                bar->addSeparator();
            bar->addAction(makeAction(item.id));
        }
        // The bars are kept in layout order, so m_bars[i] is the bar with index i + MainBar.
        m_bars.append(bar);
    }
    buildDataViewBar();
    arrangeToolbars();
}

void CommandBars::buildDataViewBar()
{
    auto *bar = new QToolBar(ResString(205), &m_window);
    bar->setObjectName(QStringLiteral("bar205"));
    auto addEdit = [&](int id, int width, bool group) {
        if (group)
            bar->addSeparator();
        bar->addWidget(new QLabel(ResString(id), bar));
        auto *edit = new QLineEdit(bar);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setFixedWidth(width);
        edit->setReadOnly(true); // readouts: nothing reads what is typed here
        bar->addWidget(edit);
        m_edits.insert(id, edit);
    };
    // Each call adds a label and a read-only edit, stored under its id for editBox().
    addEdit(701, 140, false);
    bar->addAction(makeAction(309));
    // widgetForAction gives the tool button Qt made for action 309; it is fixed at 50 wide between
    // the first and second edits.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action(309))))
        button->setFixedWidth(50);
    addEdit(703, 150, true);
    addEdit(705, 140, true);
    m_bars.append(bar); // order: Main, Spectrum, Operate, Data View
}

QToolBar *CommandBars::bar(int index) const
{
    // Indexes 2 to 5 map to 0 to 3; any other index, for example 1 or 6, gives nullptr.
    const int i = index - MainBar;
    return i >= 0 && i < m_bars.size() ? m_bars.at(i) : nullptr;
}

// Small icons: Main, Operate and Spectrum in the first row, Data View in the second.
// Big icons: Main and Operate, then Data View and Spectrum.
void CommandBars::arrangeToolbars()
{
    QToolBar *mainBar = bar(MainBar), *operate = bar(OperateBar), *spectrum = bar(SpectrumBar),
             *dataView = bar(DataViewBar);
    // Needs all four bars from build(). removeToolBar hides a bar, so each bar's visibility is
    // saved and restored around the re-docking.
    for (QToolBar *b : {mainBar, operate, spectrum, dataView}) {
        const bool visible = !b->isHidden();
        m_window.removeToolBar(b);
        b->setVisible(visible);
    }
    m_window.addToolBar(Qt::TopToolBarArea, mainBar);
    m_window.addToolBar(Qt::TopToolBarArea, operate);
    if (!m_big)
        m_window.addToolBar(Qt::TopToolBarArea, spectrum);
    // The break starts a second row. With big icons, Spectrum moves onto that row after Data View.
    m_window.addToolBarBreak(Qt::TopToolBarArea);
    m_window.addToolBar(Qt::TopToolBarArea, dataView);
    if (m_big)
        m_window.addToolBar(Qt::TopToolBarArea, spectrum);
}

void CommandBars::applyIconSize(bool big)
{
    const int size = big ? 32 : 16;
    // Icons are remade only when the size changes, and through iconNumber, so a substituted
    // picture such as a lamp entry's survives the change.
    if (big != m_big) { // the actions were made with pictures of the other size
        m_big = big;
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
            it.value()->setIcon(CommandIcon(iconNumber(it.key()), big));
    }
    for (QToolBar *b : std::as_const(m_bars))
        b->setIconSize(QSize(size, size));
    arrangeToolbars();
}

void CommandBars::setIconNumber(int command, int number)
{
    // The number is stored even when no action exists yet, so the next size change uses it.
    m_iconNumbers.insert(command, number);
    if (QAction *a = action(command))
        a->setIcon(CommandIcon(number, m_big));
}

// The expand button is the toolbars' grip, with which a bar is dragged and re-docked.
void CommandBars::setExpandButton(bool on)
{
    m_expandButton = on;
    // A bar can be dragged only while it is movable.
    for (QToolBar *b : std::as_const(m_bars))
        b->setMovable(on);
}

void CommandBars::fillWindowList(QMenu *menu)
{
    // Deleting the previous entries removes them from the menu before the current windows are
    // listed.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_workspace.subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        // Entries are numbered from 1 with a mnemonic, for example "&3 Spectrum". Only the active
        // window's entry is checked.
        auto *entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == m_workspace.activeSubWindow());
        connect(entry, &QAction::triggered, &m_workspace, [this, sub] { m_workspace.setActiveSubWindow(sub); });
        m_windowListActions.append(entry);
    }
}

int CommandBars::showPopup(const std::vector<CommandItem> &items, const QPoint &globalPos)
{
    // The menu lives only for this call, but its actions belong to this object and outlive it.
    QMenu popup(QStringLiteral("Popup"), &m_window);
    for (const CommandItem &item : items) {
        if (item.beginGroup)
            popup.addSeparator();
        popup.addAction(makeAction(item.id));
    }
    // exec blocks until the menu closes. A chosen action also fires executed(), and a dismissed
    // menu gives nullptr, so the result is 0.
    QAction *chosen = popup.exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace halvex
