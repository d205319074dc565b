#pragma once

namespace halvex {

class DocumentHost;

// The tool bar's wavelength box and the status panel show the shared wavelength, where the
// instrument was last known to stand (after a move that failed or was stopped, in place of the
// move's "Moving" texts); both are empty while it is not known.
void ShowKnownWavelength(DocumentHost &main);

// Moves the instrument to `wavelength` (clamped to its range in place). A move that succeeded
// becomes the shared wavelength and shows. A failed move (a wrong echo, an answer past its wait)
// may have moved the instrument all the same: the wavelength is read back (ReadBackWavelength).
// Says nothing: the caller says why its action ends.
[[nodiscard]] bool MoveToWavelength(DocumentHost &main, double &wavelength);

// The shared wavelength is not known (the instrument may stand anywhere): none shows until one
// is read.
void ForgetKnownWavelength(DocumentHost &main);

// Reads the instrument's wavelength, with a second try (an answer still owed to a move comes
// first), and shows it as the shared one; when neither read answers, the shared wavelength is
// not known and none shows.
void ReadBackWavelength(DocumentHost &main);

} // namespace halvex
