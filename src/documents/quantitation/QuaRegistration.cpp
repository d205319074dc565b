/*
 * Registers one document kind whose factory creates a new FrmQua window on the host it is given.
 */
#include "documents/quantitation/QuaRegistration.h"

#include "documents/quantitation/FrmQua.h"
#include "shell/WindowFactories.h"

namespace halvex {

void RegisterQuantitation(WindowFactories &factories)
{
    factories.addDocumentKind({KindQuantitation, 104, 104, [](DocumentHost &main) -> QWidget * { return new FrmQua(main); }});
}

} // namespace halvex
