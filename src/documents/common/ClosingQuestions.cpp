#include "documents/common/ClosingQuestions.h"

#include "app/CommonDialog.h"
#include "resources/StringTable.h"

#include <QWidget>

#include <utility>

namespace halvex {

SaveAnswer AskToSaveChanges(CommonDialog &dialogs, QWidget *window)
{
    switch (dialogs.question(window, window->windowTitle(), ResString(1210), CommonDialog::Buttons::YesNoCancel,
                             CommonDialog::Icon::Information)) {
    case CommonDialog::Answer::Yes: return SaveAnswer::Save;
    case CommonDialog::Answer::No: return SaveAnswer::Discard;
    case CommonDialog::Answer::Cancel: break;
    }
    return SaveAnswer::KeepOpen;
}

bool QuitSave::ask(CommonDialog &dialogs, QWidget *window, bool modified)
{
    m_save = false;
    if (!modified)
        return true;
    const SaveAnswer answer = AskToSaveChanges(dialogs, window);
    m_save = answer == SaveAnswer::Save;
    return answer != SaveAnswer::KeepOpen;
}

bool QuitSave::carryOut(const std::function<bool()> &save)
{
    return !std::exchange(m_save, false) || save();
}

} // namespace halvex
