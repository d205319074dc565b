/*
 * Adds the multi-wavelength and DNA/protein document kinds to the window factories, each with its
 * kind, two numbers and a factory that builds its window for the host.
 */
#include "documents/photometry/MultiDnaRegistration.h"

#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmMulti.h"
#include "shell/WindowFactories.h"

namespace halvex {

void RegisterMultiWavelength(WindowFactories &factories)
{
    factories.addDocumentKind({KindMultiWavelength, 107, 107, [](DocumentHost &main) -> QWidget * { return new FrmMulti(main); }});
}

void RegisterDnaProtein(WindowFactories &factories)
{
    factories.addDocumentKind({KindDnaProtein, 108, 108, [](DocumentHost &main) -> QWidget * { return new FrmDNA(main); }});
}

} // namespace halvex
