#pragma once

namespace halvex {

class DocumentHost;

// The wavelength box and status panel after a move that failed or was stopped: they show where
// the instrument was last known to stand, in place of the move's "Moving" texts.
void ShowKnownWavelength(DocumentHost &main);

} // namespace halvex
