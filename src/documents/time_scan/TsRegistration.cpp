/*
 * Registers the time-scan document kind with the window factories, each new document made as an
 * FrmTS.
 */
#include "documents/time_scan/TsRegistration.h"

#include "documents/time_scan/FrmTS.h"
#include "shell/WindowFactories.h"

namespace halvex {

void RegisterTimeScan(WindowFactories &factories)
{
    factories.addDocumentKind({KindTimeScan, 105, 105, [](DocumentHost &main) -> QWidget * { return new FrmTS(main); }});
}

} // namespace halvex
