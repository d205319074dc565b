// Opening a 10001-point wavelength-scan file into its window (read, curve drawn, record list
// shown, window painted), against opening a 401-point one; both measured in one run.
#include "ScriptedCommonDialog.h"
#include "documents/common/CurveView.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace halvex;

namespace {

constexpr int kRounds = 20;

// A spectrum from 1100 nm down in 0.1 nm steps with one broad band.
WlsScan Spectrum(int points)
{
    WlsScan scan;
    WlsFileParam &p = scan.param;
    p.EndWL = 1100.0;
    p.StartWL = 1100.0 - 0.1 * (points - 1);
    p.AbsTop = 1.5;
    p.TransTop = 100.0;
    p.EnergyTop = 65535;
    p.IntervalWL = 0;
    p.RecordNo = points;
    p.DisplayMode = 1;
    for (int i = 0; i < points; ++i) {
        WlsFileRecord r;
        r.WaveLength = 1100.0 - 0.1 * i;
        r.ReferenceEnergy = 40100;
        r.DarkEnergy = 100;
        r.SampleEnergy = int32_t(std::lround(100 + 40000 * (0.2 + 0.7 * std::exp(-std::pow((r.WaveLength - 900.0) / 40.0, 2)))));
        r.Gain = 3;
        scan.records.push_back(r);
    }
    return scan;
}

// Milliseconds to open the file and paint the window, or -1 when it was not opened and drawn.
double MillisecondsToOpen(FrmMain &main, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    main.OpenFileByName(path);
    (void)main.grab();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    auto *doc = dynamic_cast<FrmWLS *>(main.ActiveForm());
    const bool drawn = doc && doc->GetRecordNo() > 0 && doc->curveView().rebuildCount() > 0;
    main.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return drawn ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    FrmMainSetup setup;
    setup.configPath = dir.filePath("config.ini");
    setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
    setup.openExportedFiles = false;
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock")); // no instrument
    FrmMain main(std::move(setup));
    RegisterWavelengthScan(main.windowFactories());
    main.resize(1200, 800);
    main.show();

    const QString small = dir.filePath("small.wls"), large = dir.filePath("large.wls");
    if (!WriteWlsScan(small, Spectrum(401)) || !WriteWlsScan(large, Spectrum(10001))) {
        std::fprintf(stderr, "cannot write the spectra\n");
        return 1;
    }
    // The two sizes take turns, so that a change of the machine's load meets both alike.
    (void)MillisecondsToOpen(main, small); // warm up
    double smallMs = 0, largeMs = 0;
    for (int i = 0; i < kRounds; ++i) {
        const double s = MillisecondsToOpen(main, small), l = MillisecondsToOpen(main, large);
        if (s < 0 || l < 0) {
            std::fprintf(stderr, "a spectrum was not opened and drawn\n");
            return 1;
        }
        smallMs += s / kRounds;
        largeMs += l / kRounds;
    }
    std::printf("open 401 points:   %.2f ms\n", smallMs);
    std::printf("open 10001 points: %.2f ms\n", largeMs);
    std::printf("ratio 10001 / 401: %.2f\n", largeMs / smallMs);
    return 0;
}
