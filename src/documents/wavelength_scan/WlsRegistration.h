#pragma once

namespace halvex {

class WindowFactories;

// Registers the wavelength-scan document: type-3 files open into it, command 106 creates it.
void RegisterWavelengthScan(WindowFactories &factories);

} // namespace halvex
