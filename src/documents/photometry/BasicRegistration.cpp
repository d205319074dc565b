/*
 * Adds the photometry document kind to the window factories; each creation makes a new FrmBasic
 * bound to the host window.
 */
#include "documents/photometry/BasicRegistration.h"

#include "documents/photometry/FrmBasic.h"
#include "shell/WindowFactories.h"

namespace halvex {

void RegisterPhotometry(WindowFactories &factories)
{
    factories.addDocumentKind({KindPhotometry, 121, 121, [](DocumentHost &main) -> QWidget * { return new FrmBasic(main); }});
}

} // namespace halvex
