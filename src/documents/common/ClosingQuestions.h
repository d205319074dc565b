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

// The save question carried out as it is answered: Yes saves at once through `save` (a
// document without a file chooses one then). True when the document may close: no changes,
// No, or Yes and the changes were written; false for Cancel and for a save that was cancelled
// or failed.
[[nodiscard]] bool SaveQuestionLetsClose(CommonDialog &dialogs, QWidget *window, bool modified,
                                         const std::function<bool()> &save);

} // namespace halvex
