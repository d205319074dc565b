#include "documents/common/FrmDataTabel.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace halvex {

FrmDataTabel::FrmDataTabel(QWidget *parent) : QWidget(parent)
{
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    // Captions show whole; a pane too narrow for every tab scrolls them.
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setUsesScrollButtons(true);
    m_pages = new QStackedWidget(this);
    for (DataGrid *&grid : m_grids) {
        grid = new DataGrid(m_pages);
        m_pages->addWidget(grid);
        connect(grid, &DataGrid::naturalWidthChanged, this, &FrmDataTabel::readableWidthChanged);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, this, &FrmDataTabel::onTabChanged);
}

FrmDataTabel::~FrmDataTabel() = default;

void FrmDataTabel::SetTabNo(int tabNo)
{
    tabNo = qBound(0, tabNo, kGridCount);
    while (m_tabs->count() < tabNo)
        m_tabs->addTab(QString());
    while (m_tabs->count() > tabNo)
        m_tabs->removeTab(m_tabs->count() - 1);
    relayoutTabs();
    Q_EMIT readableWidthChanged();
}

int FrmDataTabel::tabCount() const { return m_tabs->count(); }

void FrmDataTabel::setTabCaption(int tab, const QString &caption)
{
    m_tabs->setTabText(tab - 1, caption);
    relayoutTabs();
    Q_EMIT readableWidthChanged();
}

QString FrmDataTabel::tabCaption(int tab) const { return m_tabs->tabText(tab - 1); }

void FrmDataTabel::selectTab(int tab)
{
    if (tab >= 1 && tab <= m_tabs->count())
        m_tabs->setCurrentIndex(tab - 1);
}

int FrmDataTabel::readableWidth() const
{
    int width = m_tabs->sizeHint().width(); // every tab at its full size
    const int grids = std::max(1, m_tabs->count());
    for (int g = 0; g < grids; ++g)
        width = std::max(width, m_grids[size_t(g)]->naturalWidth());
    return width;
}

// A tab bar changed before it shows does not tell the layout that its height changed once its
// size has been asked for (the pane's width is); without this the bar would stay 0 px high.
void FrmDataTabel::relayoutTabs()
{
    m_tabs->updateGeometry();
    layout()->invalidate();
}

void FrmDataTabel::onTabChanged(int index)
{
    if (index < 0)
        return;
    m_currentTab = index + 1;
    m_pages->setCurrentIndex(index);
}

} // namespace halvex
