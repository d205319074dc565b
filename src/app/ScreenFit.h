#pragma once

#include <vector>

class QWidget;

namespace halvex {

// Keeps a top-level window, frame included, inside the available area of its screen: a window
// larger than the area is made smaller (down to its minimum size), one reaching past an edge is
// moved in. A maximised, minimised or full-screen window is left alone.
void KeepInsideScreen(QWidget *window);

// Makes a dialog larger than the available area of its screen, frame included, fit that area:
// its contents go into a scroll area, and the buttons `keptInView` (its OK and Cancel) into a
// row of their own below it, always in view. A dialog that fits is left as it is.
void FitDialogToScreen(QWidget *dialog, const std::vector<QWidget *> &keptInView);

} // namespace halvex
