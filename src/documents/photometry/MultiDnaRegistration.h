#pragma once

namespace halvex {

class WindowFactories;

// Registers the multi-wavelength document (type-4 files, command 107) and the DNA/protein
// document (type-5 files, command 108).
void RegisterMultiWavelength(WindowFactories &factories);
void RegisterDnaProtein(WindowFactories &factories);

} // namespace halvex
