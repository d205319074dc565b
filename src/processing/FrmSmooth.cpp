/*
 * Configures the smoothing command on the shared processed-spectrum window. A policy record gives
 * it settings keys, load and write functions, the SavitzkyGolaySmooth transform and its options
 * dialog. Registration binds command 405 to a factory for that window.
 */
#include "processing/FrmSmooth.h"

#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "processing/SavitzkyGolaySmooth.h"
#include "shell/WindowFactories.h"

namespace halvex {
namespace {

ProcessedSpectrumPolicy SmoothPolicy()
{
    ProcessedSpectrumPolicy p;
    p.captionString = 405;
    p.keys = &SmoothSettingKeys;
    p.pane = {1191, {924, 1311, 925}, {706, 702, 703, 705}, {900, 900, 1100, 1100}, 300};
    p.popup = {{316}, {317, true}, {104, true}, {105}, {106}, {107}, {108}};
    // The policy's loader also gets a file-name string, but LoadSmoothSettings takes none, so the
    // lambda leaves that string untouched.
    p.loadSettings = [](Settings &settings, SpectrumDisplaySettings &s, QString &) { LoadSmoothSettings(settings, s); };
    p.writeSettings = &WriteSmoothSettings;
    p.transform = &SavitzkyGolaySmooth;
    p.displayDialog = &RunDisplayDialog<FrmSmoothConfig>;
    return p;
}

} // namespace

FrmSmoothConfig::FrmSmoothConfig(DocumentHost &main, SpectrumDisplaySettings &smoothDisplaySettings, const QString &sourceFileName)
    : SpectrumDisplayDialog(main, smoothDisplaySettings, sourceFileName, 1192)
{
}

FrmSmooth::FrmSmooth(DocumentHost &main, QWidget *parent) : ProcessedSpectrumWindow(main, SmoothPolicy(), parent)
{
    // Loading waits until the base holds the smoothing policy.
    Form_Load();
}

void RegisterProcessing(WindowFactories &factories)
{
    factories.setCommandWindow(405, [](DocumentHost &main) -> QWidget * { return new FrmSmooth(main); });
}

} // namespace halvex
