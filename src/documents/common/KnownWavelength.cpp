/*
 * Keeps the instrument state's shared wavelength and the tool bar and status panel in step. A
 * finite value shows in both, and NaN means not known and clears both. A move stores its value
 * only after CmdSetWL succeeds. A failed move falls back to reading the instrument, and a read
 * that fails twice forgets the value.
 */
#include "documents/common/KnownWavelength.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "instrument/InstrumentCommands.h"

#include <cmath>
#include <limits>

namespace halvex {

void ShowKnownWavelength(DocumentHost &main)
{
    const double wavelength = main.instrumentState().FrmMainWaveLength;
    // Both NaN (set by ForgetKnownWavelength) and infinity count as not known; forgetting here
    // leaves the box empty.
    if (!std::isfinite(wavelength)) {
        ForgetKnownWavelength(main);
        return;
    }
    main.ToolsBarWaveLength(wavelength);
    main.StatusBarWaveLength(FormatPattern(wavelength, main.numberFormats().x) + QStringLiteral("nm"));
}

bool MoveToWavelength(DocumentHost &main, double &wavelength)
{
    if (!main.instrument().CmdSetWL(wavelength)) {
        ReadBackWavelength(main);
        return false;
    }
    // The stored value is `wavelength` after CmdSetWL had it by reference, so any clamping it did
    // is what shows.
    main.instrumentState().FrmMainWaveLength = wavelength;
    ShowKnownWavelength(main);
    return true;
}

void ReadBackWavelength(DocumentHost &main)
{
    InstrumentCommands &cmd = main.instrument();
    double read = 0.0;
    // The second read runs only when the first fails; ShowKnownWavelength then shows whatever the
    // state holds.
    if (!cmd.CmdGetWL(read) && !cmd.CmdGetWL(read)) // a wavelength read back becomes the shared one
        ForgetKnownWavelength(main);
    else
        ShowKnownWavelength(main);
}

void ForgetKnownWavelength(DocumentHost &main, const QString &boxText)
{
    main.instrumentState().FrmMainWaveLength = std::numeric_limits<double>::quiet_NaN();
    main.ToolsBarClearWaveLength(boxText);
    main.StatusBarWaveLength(QString());
}

} // namespace halvex
