#pragma once

namespace halvex {

class WindowFactories;

// Registers every window kind of the document, processing and service layers with the main
// window's factories: the document kinds, the service dialogs and the processing windows.
void RegisterAllWindows(WindowFactories &factories);

} // namespace halvex
