/*
 * Reads the document's blank against a start's wavelength, then sets the instrument's gain for it
 * and hands it to the host's live readings.
 */
#include "documents/common/BlankReadiness.h"

#include "app/Blank.h"
#include "app/CommonDialog.h"
#include "documents/common/DocumentHost.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"

#include <QWidget>

namespace halvex {

bool StartHasBlank(DocumentHost &main, QWidget *window, const Blank *blank, double wavelength, int noBlankText)
{
    // A null blank is refused just like one that does not serve the wavelength.
    if (blank && blank->serves(wavelength))
        return true;
    main.commonDialog().information(window, window->windowTitle(), ResString(noBlankText));
    return false;
}

bool ReadyForBlank(DocumentHost &main, const Blank &blank)
{
    if (!main.instrument().SetGainOf(blank))
        return false;
    main.ToolsBarFullEnergyData(blank);
    return true;
}

} // namespace halvex
