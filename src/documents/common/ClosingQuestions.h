#pragma once

#include <functional>

class QWidget;

namespace halvex {

class CommonDialog;

// The question a document with unsaved changes asks before it closes: "Are you sure to save
// the Record?" with Yes, No and Cancel, titled with the window's caption. The window comes to
// the front of the workspace first.
enum class SaveAnswer { Save, Discard, KeepOpen };
[[nodiscard]] SaveAnswer AskToSaveChanges(CommonDialog &dialogs, QWidget *window);

// A document's answer to the save question of the program's end, kept until every document
// has answered and carried out only then.
class QuitSave {
public:
    // Asks when there are changes; false when the answer keeps the program running.
    [[nodiscard]] bool ask(CommonDialog &dialogs, QWidget *window, bool modified);
    // Saves when the answer was Yes (once); false when `save` left the changes unsaved.
    [[nodiscard]] bool carryOut(const std::function<bool()> &save);

private:
    bool m_save = false;
};

} // namespace halvex
