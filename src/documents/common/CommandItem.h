#pragma once

#include <vector>

namespace halvex {

// Command numbers that are not the string number of their caption.
enum : int {
    CmdSlitWidth = 334,     // caption string 1800
    CmdAutoSampler = 335,   // caption string 1900
    CmdWindowList = 35000,  // caption "&Window List"
    CmdToggleBigIcon = 208,
};

// One entry of a menu, toolbar or pop-up menu; a submenu has children.
struct CommandItem {
    int id;
    bool beginGroup = false;
    std::vector<CommandItem> children = {};
};

} // namespace halvex
