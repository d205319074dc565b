#pragma once

namespace halvex {

// Asks the desktop to keep the system and the display awake for as long as the program runs
// (the screensaver inhibit over D-Bus). Without a session bus nothing happens.
void RequestKeepAwake();

} // namespace halvex
