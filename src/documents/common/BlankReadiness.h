#pragma once

class QWidget;

namespace halvex {

class DocumentHost;
struct Blank;

// Whether a start that reads at `wavelength` against `blank` (null: the document holds none) may
// go on: the blank serves that wavelength. Where it does not, `noBlankText` asks for a blank in
// `window`. A start checks this before it pauses the live readings or sends anything, so that a
// refused start sends nothing and leaves the readings as they were (a failed reset keeps them
// stopped until an action runs).
[[nodiscard]] bool StartHasBlank(DocumentHost &main, QWidget *window, const Blank *blank, double wavelength,
                                 int noBlankText);

// Readies the instrument for readings against `blank`: its gain is set ("sa", always), and the
// blank becomes the one the live readings show against. False, with nothing handed on, when the
// gain could not be set; the caller says why its action ends. The caller has made sure that the
// blank serves the wavelength it reads at (StartHasBlank).
[[nodiscard]] bool ReadyForBlank(DocumentHost &main, const Blank &blank);

} // namespace halvex
