#pragma once

#include <QString>

namespace halvex {

class DocumentHost;

// The one showing of the shared wavelength (the instrument state's FrmMainWaveLength), whatever
// changed it: a move, a read-back, a reset. The tool bar's wavelength box and the status panel
// show where the instrument was last known to stand (after a move that failed or was stopped, in
// place of the move's "Moving" texts); both are empty while it is not known.
void ShowKnownWavelength(DocumentHost &main);

// Moves the instrument to `wavelength` (clamped to its range in place). A move that succeeded
// becomes the shared wavelength and shows. A failed move (a wrong echo, an answer past its wait)
// may have moved the instrument all the same: the wavelength is read back (ReadBackWavelength).
// Says nothing: the caller says why its action ends.
[[nodiscard]] bool MoveToWavelength(DocumentHost &main, double &wavelength);

// The shared wavelength is not known (the instrument may stand anywhere): none shows until one
// is read. `boxText` stands in the wavelength box meanwhile (a reset's hyphens); the status panel
// shows nothing, so that no view claims a wavelength.
void ForgetKnownWavelength(DocumentHost &main, const QString &boxText = QString());

// Reads the instrument's wavelength, with a second try (an answer still owed to a move comes
// first), and shows it as the shared one; when neither read answers, the shared wavelength is
// not known and none shows.
void ReadBackWavelength(DocumentHost &main);

} // namespace halvex
