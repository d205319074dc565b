#pragma once

namespace halvex {

class DocumentHost;
class WindowFactories;

// Registers the instrument service dialogs with the main window's commands: set wavelength (309),
// lamp switch wavelength (308), dark current (310), wavelength reset (311), slit width (334),
// automatic sampler (335) and system baseline (314). Each command opens a new dialog modally. A
// system-baseline file opened by the main window goes to one shared baseline dialog.
void RegisterServiceDialogs(WindowFactories &factories);

// Shows a new sampler selection dialog modally; returns when the user has closed it, with whether
// the sampler stands at a position the dialog knows (false after a move that failed). The caller
// stops the sampling timer before and starts it again after.
[[nodiscard]] bool ShowSelectSampler(DocumentHost &main);

} // namespace halvex
