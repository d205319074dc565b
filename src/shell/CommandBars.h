#pragma once

#include "shell/CommandLayout.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMdiArea;
class QToolBar;

namespace halvex {

// The main window's menu bar, toolbars and pop-up menus. Every entry is a QAction whose data
// is its command number; a choice anywhere (menu, toolbar or pop-up) is reported once
// through executed().
class CommandBars final : public QObject {
    Q_OBJECT
public:
    // Toolbar indexes among the command bars.
    enum Bar { MainBar = 2, SpectrumBar = 3, OperateBar = 4, DataViewBar = 5 };

    CommandBars(QMainWindow &window, QMdiArea &workspace);

    // Builds the menus and the four toolbars (once).
    void build();
    // The action of a command number (menu, toolbar and pop-up entries share it).
    [[nodiscard]] QAction *action(int command) const { return m_actions.value(command); }
    // Every command number that has an action.
    [[nodiscard]] QList<int> commands() const { return m_actions.keys(); }
    [[nodiscard]] QToolBar *bar(int index) const;
    // The Data View bar's edit boxes: 701 wavelength, 703 absorbance, 705 transmittance.
    [[nodiscard]] QLineEdit *editBox(int id) const { return m_edits.value(id); }

    // Shows the icon of another image number on a command (the lamp entries).
    void setIconNumber(int command, int iconNumber);
    [[nodiscard]] int iconNumber(int command) const { return m_iconNumbers.value(command, command); }
    // Small (16) or big (32) icons, with the toolbars arranged for that size.
    void applyIconSize(bool big);
    [[nodiscard]] bool bigIcons() const { return m_big; }
    void setExpandButton(bool on);
    [[nodiscard]] bool expandButton() const { return m_expandButton; }

    // A right-button menu of command entries, shown at a screen position. The choice is
    // dispatched like the menu command; returns the chosen command or 0.
    int showPopup(const std::vector<CommandItem> &items, const QPoint &globalPos);

Q_SIGNALS:
    void executed(int command);

private:
    QAction *makeAction(int command);
    void addItems(QMenu *menu, const std::vector<CommandItem> &items);
    void buildDataViewBar();
    void arrangeToolbars();
    void fillWindowList(QMenu *menu);

    QMainWindow &m_window;
    QMdiArea &m_workspace;
    QHash<int, QAction *> m_actions;
    QHash<int, int> m_iconNumbers;
    QHash<int, QLineEdit *> m_edits;
    QList<QToolBar *> m_bars; // indexes 2..5
    QList<QAction *> m_windowListActions;
    bool m_big = false;
    bool m_expandButton = true;
};

} // namespace halvex
