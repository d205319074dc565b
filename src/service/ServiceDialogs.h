#pragma once

namespace halvex {

class FrmMain;
class WindowFactories;

// Registers the instrument service dialogs with the main window's commands: set wavelength (309),
// lamp switch wavelength (308), dark current (310), wavelength reset (311), slit width (334)
// and automatic sampler (335). Each command opens a new dialog modally.
void RegisterServiceDialogs(WindowFactories &factories);

// Shows a new sampler selection dialog modally; returns when the user has closed it. The caller
// stops the sampling timer before and starts it again after.
void ShowSelectSampler(FrmMain &main);

} // namespace halvex
