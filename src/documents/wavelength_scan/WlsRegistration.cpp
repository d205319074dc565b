/*
 * Adds the wavelength-scan window to the window factories; its creator builds a new FrmWLS on the
 * given host.
 */
#include "documents/wavelength_scan/WlsRegistration.h"

#include "documents/wavelength_scan/FrmWLS.h"
#include "shell/WindowFactories.h"

namespace halvex {

void RegisterWavelengthScan(WindowFactories &factories)
{
    factories.addDocumentKind({KindWavelengthScan, 106, 106, [](DocumentHost &main) -> QWidget * { return new FrmWLS(main); }});
}

} // namespace halvex
