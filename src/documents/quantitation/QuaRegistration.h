#pragma once

namespace halvex {

class WindowFactories;

// Registers the quantitation document: type-1 files open into it, command 104 creates it.
void RegisterQuantitation(WindowFactories &factories);

} // namespace halvex
