#pragma once

class QHeaderView;
class QTableView;
class QWidget;

namespace halvex {

// Pixels by which a control's own text (label, button, check box, group title, column header)
// is wider than the room the control gives it; 0 when the whole text shows.
[[nodiscard]] int TextOverflow(const QWidget *control);

// Pixels by which a window's title is wider than the window can show beside its title-bar
// buttons; 0 when it fits.
[[nodiscard]] int TitleOverflow(const QWidget *window);

// Widens what is too narrow for its text, after the controls are placed: a control keeps its
// size where its text fits; otherwise it grows, the controls right of it move along, and its
// frame and the window grow by as much. A label placed under the start of a box ends where the
// box starts, so the box moves on when the label's text needs the room. Frames with a layout grow
// to the layout's minimum width and height, the controls below them moving down as much; table
// columns grow to their header's text. Only grows, never shrinks.
void FitFormTexts(QWidget *form);

// Room a header section needs for its whole text.
[[nodiscard]] int HeaderNeed(const QHeaderView *header, int section);

// Widens each column whose header text does not show whole; returns the pixels added in total.
int FitColumnsToHeaders(QTableView *table);

} // namespace halvex
