#include "app/FormFit.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <vector>

namespace halvex {
namespace {

// A button's text as drawn: "&&" shows one "&", a single "&" marks the mnemonic and is not shown.
QString VisibleText(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

int PushButtonOverflow(const QPushButton *button)
{
    if (button->text().isEmpty())
        return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->autoDefault() || button->isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int padding = 4; // the text never touches the button's edge
    int need = button->fontMetrics().horizontalAdvance(VisibleText(button->text())) + padding;
    if (!button->icon().isNull())
        need += button->iconSize().width() + padding;
    return std::max(0, need - room.width());
}

// Room a header section needs for its whole text.
int HeaderNeed(const QHeaderView *header, int section)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

int HeaderOverflow(const QHeaderView *header)
{
    if (!header->model() || header->orientation() != Qt::Horizontal)
        return 0;
    int overflow = 0;
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section))
            overflow += std::max(0, HeaderNeed(header, section) - header->sectionSize(section));
    return overflow;
}

bool IsPlainContainer(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QWidget::staticMetaObject
        || w->metaObject() == &QFrame::staticMetaObject;
}

std::vector<QWidget *> PlacedChildren(const QWidget *w)
{
    std::vector<QWidget *> children;
    for (QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->isHidden())
            children.push_back(c);
    return children;
}

void SetWidth(QWidget *c, int left, int width)
{
    if (c->minimumWidth() == c->maximumWidth())
        c->setFixedWidth(width);
    else if (c->maximumWidth() < width)
        c->setMaximumWidth(width);
    c->setGeometry(left, c->y(), width, c->height());
}

int WantedWidth(QWidget *w);

// Places the children of a container without a layout: a child too narrow grows, whatever
// starts at or right of its old right edge moves right by as much (so columns stay aligned),
// and a child spanning a grown one grows with it. Returns the container's new width.
int FitPlacedChildren(QWidget *w)
{
    struct Grown {
        int left, right, delta;
    };
    std::vector<Grown> grown;
    const std::vector<QWidget *> children = PlacedChildren(w);
    std::vector<int> wanted;
    for (QWidget *c : children) {
        wanted.push_back(WantedWidth(c));
        if (wanted.back() > c->width())
            grown.push_back({c->x(), c->x() + c->width(), wanted.back() - c->width()});
    }
    // The shift of a point: the most any grown control left of it pushes it.
    std::function<int(int)> shift = [&](int x) {
        int s = 0;
        for (const Grown &g : grown)
            if (g.right <= x)
                s = std::max(s, shift(g.left) + g.delta);
        return s;
    };
    if (grown.empty())
        return w->width();
    for (size_t i = 0; i < children.size(); ++i) {
        QWidget *c = children[i];
        const int left = c->x() + shift(c->x());
        const int right = c->x() + c->width() + shift(c->x() + c->width());
        SetWidth(c, left, std::max(right - left, wanted[i]));
    }
    return w->width() + shift(w->width());
}

// Fits a control's inside and returns the width it needs.
int WantedWidth(QWidget *w)
{
    if (auto *table = qobject_cast<QTableView *>(w))
        return w->width() + FitColumnsToHeaders(table);
    int width = w->width();
    if (!w->layout() && IsPlainContainer(w))
        width = FitPlacedChildren(w);
    else if (w->layout())
        width = std::max(width, w->minimumSizeHint().width());
    return std::max(width, w->width() + TextOverflow(w));
}

} // namespace

int TextOverflow(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->wordWrap() || (label->text().isEmpty() && label->pixmap().isNull()))
            return 0;
        return std::max(0, label->sizeHint().width() - label->width());
    }
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return PushButtonOverflow(button);
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text().isEmpty() ? 0 : std::max(0, button->sizeHint().width() - button->width());
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title().isEmpty() && !box->layout() ? 0 : std::max(0, box->minimumSizeHint().width() - box->width());
    if (const auto *header = qobject_cast<const QHeaderView *>(control))
        return HeaderOverflow(header);
    return 0;
}

// Title bars draw the title in the desktop's bold face, commonly larger than a dialog's own
// (at least 11 points is assumed), centred between the window's buttons; room for about four
// text lines' height is kept for those.
int TitleOverflow(const QWidget *window)
{
    if (window->windowTitle().isEmpty())
        return 0;
    QFont font = window->font();
    font.setBold(true);
    if (font.pointSize() > 0 && font.pointSize() < 11)
        font.setPointSize(11);
    const QFontMetrics metrics(font);
    const int need = metrics.horizontalAdvance(window->windowTitle()) + 4 * metrics.height();
    return std::max(0, need - window->width());
}

int FitColumnsToHeaders(QTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    if (header->isHidden() || !header->model())
        return 0;
    int added = 0;
    for (int section = 0; section < header->count(); ++section) {
        const int need = HeaderNeed(header, section);
        if (!header->isSectionHidden(section) && header->sectionSize(section) < need) {
            added += need - header->sectionSize(section);
            header->resizeSection(section, need);
        }
    }
    return added;
}

void FitFormTexts(QWidget *form)
{
    if (!form)
        return;
    int width = WantedWidth(form);
    if (form->isWindow())
        width = std::max(width, form->width() + TitleOverflow(form));
    if (width <= form->width())
        return;
    if (form->minimumWidth() == form->maximumWidth())
        form->setFixedWidth(width);
    else
        form->resize(width, form->height());
}

} // namespace halvex
