#pragma once

class QWidget;

namespace halvex {

// Keeps a top-level window, frame included, inside the available area of its screen: a window
// larger than the area is made smaller (down to its minimum size), one reaching past an edge is
// moved in. A maximised, minimised or full-screen window is left alone.
void KeepInsideScreen(QWidget *window);

} // namespace halvex
