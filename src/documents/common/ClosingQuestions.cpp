#include "documents/common/ClosingQuestions.h"

#include "app/CommonDialog.h"
#include "resources/StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace halvex {

namespace {

// The document a question is about comes to the front of the workspace (its tab, or its window
// restored and raised), so that the user sees what the answer saves or drops.
void BringToFront(QWidget *window)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    area->setActiveSubWindow(frame);
}

} // namespace

SaveAnswer AskToSaveChanges(CommonDialog &dialogs, QWidget *window)
{
    BringToFront(window);
    switch (dialogs.question(window, window->windowTitle(), ResString(1210), CommonDialog::Buttons::YesNoCancel,
                             CommonDialog::Icon::Information)) {
    case CommonDialog::Answer::Yes: return SaveAnswer::Save;
    case CommonDialog::Answer::No: return SaveAnswer::Discard;
    case CommonDialog::Answer::Cancel: break;
    }
    return SaveAnswer::KeepOpen;
}

bool SaveQuestionLetsClose(CommonDialog &dialogs, QWidget *window, bool modified, const std::function<bool()> &save)
{
    if (!modified)
        return true;
    switch (AskToSaveChanges(dialogs, window)) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Discard: return true;
    case SaveAnswer::KeepOpen: break;
    }
    return false;
}

} // namespace halvex
