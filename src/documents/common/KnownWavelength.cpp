#include "documents/common/KnownWavelength.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"

namespace halvex {

void ShowKnownWavelength(DocumentHost &main)
{
    const double wavelength = main.instrumentState().FrmMainWaveLength;
    main.ToolsBarWaveLength(wavelength);
    main.StatusBarWaveLength(FormatPattern(wavelength, main.numberFormats().x) + QStringLiteral("nm"));
}

} // namespace halvex
