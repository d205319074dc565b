#pragma once

namespace halvex {

class DocumentHost;
struct Blank;

// Readies the instrument for readings against `blank`: its gain is set ("sa", always), and the
// blank becomes the one the live readings show against. False, with nothing handed on, when the
// gain could not be set; the caller says why its action ends. The caller has made sure that the
// blank serves the wavelength it reads at (Blank::serves).
[[nodiscard]] bool ReadyForBlank(DocumentHost &main, const Blank &blank);

} // namespace halvex
