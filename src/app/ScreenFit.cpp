#include "app/ScreenFit.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace halvex {

void KeepInsideScreen(QWidget *window)
{
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's size is known once the window is shown; before, the window's own size counts.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize room = area.size() - frameExtra;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    const QRect frame = window->frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window->move(x, y);
}

namespace {

// The room a window has inside the available area of its screen, less its frame; a frame not
// yet known (the window not yet placed by the desktop) counts as a title bar.
QSize RoomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize frameExtra = window->frameGeometry().size() - window->size();
    if (frameExtra.isEmpty())
        frameExtra = QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return screen->availableGeometry().size() - frameExtra;
}

// Moves the dialog's layout and child widgets, each at its place, onto a new widget.
QWidget *TakeContents(QWidget *dialog)
{
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("DialogContents"));
    if (QLayout *layout = dialog->layout())
        contents->setLayout(layout); // takes the layout's widgets along
    for (QWidget *child : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        child->setParent(contents);
        child->setGeometry(place);
        child->setHidden(hidden);
    }
    return contents;
}

} // namespace

void FitDialogToScreen(QWidget *dialog, const std::vector<QWidget *> &keptInView)
{
    if (!dialog || dialog->findChild<QScrollArea *>(QStringLiteral("DialogScroll"), Qt::FindDirectChildrenOnly))
        return;
    const QSize room = RoomOnScreen(dialog);
    const QSize whole = dialog->size().expandedTo(dialog->minimumSize());
    if (whole.width() <= room.width() && whole.height() <= room.height())
        return;
    QWidget *contents = TakeContents(dialog);
    contents->setMinimumSize(contents->minimumSize().expandedTo(whole));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("DialogScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    scroll->show(); // a child added to a shown dialog is hidden until shown
    int rowHeight = 0;
    if (!keptInView.empty()) {
        auto *row = new QHBoxLayout;
        const int margin = dialog->style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, dialog);
        row->setContentsMargins(margin, margin, margin, margin);
        row->addStretch();
        for (QWidget *button : keptInView) {
            button->setParent(dialog); // out of the scrolled contents
            row->addWidget(button);
            button->show();
        }
        outer->addLayout(row);
        rowHeight = row->sizeHint().height();
    }
    // The contents' size, and a scroll bar across the way they do not fit.
    const int bar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize want(whole.width(), whole.height() + rowHeight);
    if (want.height() > room.height())
        want.rwidth() += bar;
    if (want.width() > room.width())
        want.rheight() += bar;
    if (want.height() > room.height() && whole.height() + rowHeight <= room.height())
        want.rwidth() += bar; // the bar across took the height
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->setFixedSize(want.boundedTo(room));
    outer->setGeometry(dialog->rect()); // the buttons at their new places at once
}

} // namespace halvex
