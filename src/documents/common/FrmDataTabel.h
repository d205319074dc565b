#pragma once

#include "documents/common/DataGrid.h"

#include <QWidget>

#include <array>

class QTabBar;
class QStackedWidget;

namespace halvex {

// The tabbed list pane docked into every curve window: up to ten grids, one per tab. The
// owning window sets the tab count, the captions and the grids' columns, and fills them.
class FrmDataTabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridCount = 10;

    explicit FrmDataTabel(QWidget *parent = nullptr);
    ~FrmDataTabel() override;
    FrmDataTabel(const FrmDataTabel &) = delete;
    FrmDataTabel &operator=(const FrmDataTabel &) = delete;

    // Adds tabs without caption at the end or removes the last ones until there are tabNo.
    void SetTabNo(int tabNo);
    [[nodiscard]] int tabCount() const;
    void setTabCaption(int tab, const QString &caption); // tab counted from 1
    [[nodiscard]] QString tabCaption(int tab) const;
    // Shows tab `tab` (from 1) and its grid.
    void selectTab(int tab);
    [[nodiscard]] int currentTab() const { return m_currentTab; }

    [[nodiscard]] DataGrid &grid(int index) { return *m_grids[size_t(index)]; }
    // The width that shows every tab caption whole and every column of the tabs' grids whole.
    [[nodiscard]] int readableWidth() const;

Q_SIGNALS:
    // The tabs, their captions or the grids' columns changed: the pane may need another width.
    void readableWidthChanged();

private:
    void relayoutTabs();
    void onTabChanged(int index);

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<DataGrid *, kGridCount> m_grids{};
    int m_currentTab = 1;
};

} // namespace halvex
