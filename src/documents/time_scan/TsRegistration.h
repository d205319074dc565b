#pragma once

namespace halvex {

class WindowFactories;

// The time-scan document: new-document command 105 and files of type 2.
void RegisterTimeScan(WindowFactories &factories);

} // namespace halvex
