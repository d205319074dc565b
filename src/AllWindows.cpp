/*
 * Hands the one factories object to each registration function in turn, for the document kinds,
 * the service dialogs and the processing windows, in the fixed order written.
 */
#include "AllWindows.h"

#include "documents/photometry/BasicRegistration.h"
#include "documents/photometry/MultiDnaRegistration.h"
#include "documents/quantitation/QuaRegistration.h"
#include "documents/time_scan/TsRegistration.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "processing/FrmCaculate.h"
#include "processing/FrmDev.h"
#include "processing/FrmSmooth.h"
#include "processing/FrmWLSVer2.h"
#include "service/ServiceDialogs.h"

namespace halvex {

// Every call adds to the caller's object, so calling this twice on the same factories repeats
// every registration.
void RegisterAllWindows(WindowFactories &factories)
{
    RegisterTimeScan(factories);
    RegisterWavelengthScan(factories);
    RegisterQuantitation(factories);
    RegisterPhotometry(factories);
    RegisterMultiWavelength(factories);
    RegisterDnaProtein(factories);
    RegisterServiceDialogs(factories);
    RegisterProcessing(factories);
    RegisterDerivative(factories);
    RegisterViewer(factories);
    RegisterSpectrumArithmetic(factories);
}

} // namespace halvex
