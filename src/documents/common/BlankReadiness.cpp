#include "documents/common/BlankReadiness.h"

#include "documents/common/DocumentHost.h"
#include "instrument/InstrumentCommands.h"

namespace halvex {

bool ReadyForBlank(DocumentHost &main, const Blank &blank)
{
    if (!main.instrument().SetGainOf(blank))
        return false;
    main.ToolsBarFullEnergyData(blank);
    return true;
}

} // namespace halvex
