#include "documents/common/ChosenOptionTab.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace halvex {

namespace {

bool IsOption(const QAbstractButton *button)
{
    return button->isCheckable() && (button->group() ? button->group()->exclusive() : button->autoExclusive());
}

// The options that one choice spans, in the order they were added.
QList<QAbstractButton *> GroupOf(QAbstractButton *option)
{
    if (option->group())
        return option->group()->buttons();
    QList<QAbstractButton *> group;
    for (QAbstractButton *b : option->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (!b->group() && IsOption(b))
            group << b;
    return group;
}

// The chosen option, or the first, alone in the tab order.
void PlaceStop(QAbstractButton *option)
{
    if (!IsOption(option))
        return; // a group made non-exclusive for a moment: its choice is being reset
    const QList<QAbstractButton *> group = GroupOf(option);
    const auto chosen =
        std::find_if(group.begin(), group.end(), [](const QAbstractButton *b) { return b->isChecked(); });
    const QAbstractButton *stop = chosen != group.end() ? *chosen : group.first();
    for (QAbstractButton *b : group) {
        const int policy = b == stop ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus;
        b->setFocusPolicy(Qt::FocusPolicy(policy));
    }
}

} // namespace

ChosenOptionTab::ChosenOptionTab(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
}

void ChosenOptionTab::coverOptions()
{
    for (QAbstractButton *b : m_dialog->findChildren<QAbstractButton *>()) {
        if (!IsOption(b))
            continue;
        connect(b, &QAbstractButton::toggled, this, &ChosenOptionTab::optionToggled, Qt::UniqueConnection);
        b->installEventFilter(this);
        PlaceStop(b);
    }
}

void ChosenOptionTab::optionToggled()
{
    if (auto *option = qobject_cast<QAbstractButton *>(sender()))
        PlaceStop(option);
}

// The toolkit makes the option that takes the focus the group's stop, also one the mouse was
// pressed on and then let go of elsewhere, which chose nothing: once the focus has left it, the
// chosen option is the stop again.
bool ChosenOptionTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *option = qobject_cast<QAbstractButton *>(watched))
            PlaceStop(option);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvex
