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

// One direction of a placed control: its start and extent along the axis, and across it.
struct Span {
    int start, extent, crossStart, crossExtent;
};

Span SpanOf(const QWidget *c, Qt::Orientation axis)
{
    const QRect g = c->geometry();
    return axis == Qt::Horizontal ? Span{g.x(), g.width(), g.y(), g.height()}
                                  : Span{g.y(), g.height(), g.x(), g.width()};
}

// Sets a control's start and extent along the axis; a fixed extent stays fixed at its new value.
void SetSpan(QWidget *c, Qt::Orientation axis, int start, int extent)
{
    if (axis == Qt::Horizontal) {
        if (c->minimumWidth() == c->maximumWidth())
            c->setFixedWidth(extent);
        else if (c->maximumWidth() < extent)
            c->setMaximumWidth(extent);
        if (c->isWindow())
            c->resize(extent, c->height());
        else
            c->setGeometry(start, c->y(), extent, c->height());
    } else {
        if (c->minimumHeight() == c->maximumHeight())
            c->setFixedHeight(extent);
        else if (c->maximumHeight() < extent)
            c->setMaximumHeight(extent);
        if (c->isWindow())
            c->resize(c->width(), extent);
        else
            c->setGeometry(c->x(), start, c->width(), extent);
    }
}

int Wanted(QWidget *w, Qt::Orientation axis);

// A label, check box or radio button: a control that draws its text from its left edge.
bool IsTextControl(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w)
        || (qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QPushButton *>(w));
}

// The width a text control's text takes from its left edge.
int TextReach(const QWidget *w)
{
    return std::min(w->width(), w->sizeHint().width());
}

// A text control with a box placed over its end (the forms overlap them by a pixel or more)
// ends where the box starts, so that a text reaching under the box grows the text control
// and moves the box on.
void EndTextsAtTheirBoxes(const std::vector<QWidget *> &children)
{
    for (QWidget *text : children) {
        if (!IsTextControl(text))
            continue;
        for (const QWidget *box : children) {
            const QRect t = text->geometry(), b = box->geometry();
            const bool sameRow = b.top() <= t.bottom() && t.top() <= b.bottom();
            if (box != text && !IsPlainContainer(box) && sameRow && t.left() < b.left() && b.left() <= t.right())
                SetSpan(text, Qt::Horizontal, t.left(), b.left() - t.left());
        }
    }
}

// Places the children of a container without a layout along one axis: a child too small
// grows, whatever starts at or beyond its old far edge moves on by as much (so columns and rows
// stay aligned), and a child spanning a grown one grows with it (downwards, frames only).
// The container reaches at least to the end of every text in it. Returns its new extent.
int FitPlacedChildren(QWidget *w, Qt::Orientation axis)
{
    struct Grown {
        int start, end, delta;
    };
    std::vector<Grown> grown;
    const std::vector<QWidget *> children = PlacedChildren(w);
    if (axis == Qt::Horizontal)
        EndTextsAtTheirBoxes(children);
    std::vector<int> wanted;
    for (QWidget *c : children) {
        wanted.push_back(Wanted(c, axis));
        const Span s = SpanOf(c, axis);
        if (wanted.back() > s.extent)
            grown.push_back({s.start, s.start + s.extent, wanted.back() - s.extent});
    }
    // The shift of a point: the most any grown control before it pushes it.
    std::function<int(int)> shift = [&](int x) {
        int s = 0;
        for (const Grown &g : grown)
            if (g.end <= x)
                s = std::max(s, shift(g.start) + g.delta);
        return s;
    };
    for (size_t i = 0; i < children.size() && !grown.empty(); ++i) {
        QWidget *c = children[i];
        const Span s = SpanOf(c, axis);
        const int start = s.start + shift(s.start);
        // A control moved down keeps its height: only frames stretch to what they span.
        const bool stretches = axis == Qt::Horizontal || IsPlainContainer(c);
        const int end = stretches ? s.start + s.extent + shift(s.start + s.extent) : start + s.extent;
        SetSpan(c, axis, start, std::max(end - start, wanted[i]));
    }
    const int extent = SpanOf(w, axis).extent;
    int reach = extent + shift(extent);
    if (axis == Qt::Horizontal)
        for (const QWidget *c : children)
            if (IsTextControl(c))
                reach = std::max(reach, c->x() + TextReach(c));
    return reach;
}

// Fits a control's inside along one axis and returns the extent it needs there: texts set its
// width, a layout its width and height.
int Wanted(QWidget *w, Qt::Orientation axis)
{
    const bool across = axis == Qt::Horizontal;
    if (auto *table = qobject_cast<QTableView *>(w))
        return across ? w->width() + FitColumnsToHeaders(table) : w->height();
    int extent = across ? w->width() : w->height();
    if (!w->layout() && IsPlainContainer(w))
        extent = FitPlacedChildren(w, axis);
    else if (w->layout())
        extent = std::max(extent, across ? w->minimumSizeHint().width() : w->minimumSizeHint().height());
    return across ? std::max(extent, w->width() + TextOverflow(w)) : extent;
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

int HeaderNeed(const QHeaderView *header, int section)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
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
    int width = Wanted(form, Qt::Horizontal);
    if (form->isWindow())
        width = std::max(width, form->width() + TitleOverflow(form));
    // Heights after widths: a layout wrapped narrower needs more lines.
    if (width > form->width())
        SetSpan(form, Qt::Horizontal, form->x(), width);
    const int height = Wanted(form, Qt::Vertical);
    if (height > form->height())
        SetSpan(form, Qt::Vertical, form->y(), height);
}

} // namespace halvex
