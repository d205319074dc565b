#pragma once

class QWidget;

namespace halvex {

struct UiFont;

// Gives a window and its controls the user-interface font.
void ApplyFormFont(QWidget *form, const UiFont &font);

} // namespace halvex
