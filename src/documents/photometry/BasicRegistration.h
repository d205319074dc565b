#pragma once

namespace halvex {

class WindowFactories;

// Registers the photometry document: type-11 files open into it, command 121 creates it.
void RegisterPhotometry(WindowFactories &factories);

} // namespace halvex
