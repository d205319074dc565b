#pragma once

namespace halvex {

class WindowFactories;

// Registers the quantitation document: command 104 creates it.
void RegisterQuantitation(WindowFactories &factories);

} // namespace halvex
