#pragma once

#include "documents/common/CommandItem.h"

#include <QKeySequence>
#include <QList>

#include <vector>

namespace halvex {

// The caption string of a command number.
[[nodiscard]] int CaptionString(int command);

// The platform's standard key sequences of a command (new, open, save, print, close, copy,
// exit); Exit takes Ctrl+Q where the platform has no quit key, Close both Ctrl+W and Ctrl+F4.
// Empty for the others.
[[nodiscard]] QList<QKeySequence> CommandKeys(int command);

struct MenuLayout {
    int titleString;
    std::vector<CommandItem> items;
};

struct ToolbarLayout {
    int titleString;
    std::vector<CommandItem> items;
};

// The six menus of the menu bar, in order.
[[nodiscard]] const std::vector<MenuLayout> &MenuBarLayout();
// The Main, Spectrum and Operate toolbars, in order (the Data View bar is built apart).
[[nodiscard]] const std::vector<ToolbarLayout> &ToolbarLayouts();
} // namespace halvex
