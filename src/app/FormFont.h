#pragma once

class QWidget;

namespace halvex {

struct UiFont;

// Gives a window and its controls the user-interface font.
void ApplyFormFont(QWidget *form, const UiFont &font);

// Makes the user-interface font the application's default, which windows and controls without
// a font of their own take.
void ApplyApplicationFont(const UiFont &font);

} // namespace halvex
