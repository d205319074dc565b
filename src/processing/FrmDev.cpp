/*
 * Configures the derivative command on the shared processed-spectrum window. A policy record
 * supplies its string entries, settings keys, load and write functions, the DifferenceQuotient
 * transform and its options dialog. Registration binds command 410 to a factory for that window.
 * The options dialog is the generic spectrum display dialog with seven captions replaced.
 */
#include "processing/FrmDev.h"

#include "documents/common/DocumentHost.h"
#include "processing/DifferenceQuotient.h"
#include "resources/StringTable.h"
#include "shell/WindowFactories.h"

#include <QGroupBox>
#include <QLabel>

namespace halvex {
namespace {

ProcessedSpectrumPolicy DevPolicy()
{
    ProcessedSpectrumPolicy p;
    p.captionString = 410;
    p.keys = &DevSettingKeys;
    p.pane = {1164, {924, 1312, 925}, {706, 702, 703, 705}, {600, 900, 800, 800}, 230};
    p.popup = {{316}, {317, true}, {121, true}, {104}, {105}, {106}, {107}, {108}};
    // Through ShowPicture, every redraw also redraws the peak and valley marks, which a new scene
    // would otherwise drop.
    p.marksOnRedraw = true;
    p.titleBarFrame = true;
    p.emptyListKeepsARow = true;
    p.paneTitleWithCaption = true; // "Spectrum Derivative-Result List"
    p.loadSettings = &LoadDevSettings;
    p.writeSettings = &WriteDevSettings;
    p.transform = &DifferenceQuotient;
    p.displayDialog = &RunDisplayDialog<FrmDevConfig>;
    return p;
}

} // namespace

FrmDevConfig::FrmDevConfig(DocumentHost &main, SpectrumDisplaySettings &devDisplaySettings, const QString &sourceFileName)
    : SpectrumDisplayDialog(main, devDisplaySettings, sourceFileName, 1178)
{
    // The same texts as the smoothing dialog's, from other entries of the string table.
    findChild<QGroupBox *>(QStringLiteral("FrameDisplayMode"))->setTitle(ResString(1166));
    findChild<QGroupBox *>(QStringLiteral("FrameScale"))->setTitle(ResString(1169));
    findChild<QLabel *>(QStringLiteral("ScaleTopLabel"))->setText(ResString(1170));
    findChild<QLabel *>(QStringLiteral("ScaleBottomLabel"))->setText(ResString(1171));
    findChild<QGroupBox *>(QStringLiteral("FrameWavelength"))->setTitle(ResString(1172));
    findChild<QLabel *>(QStringLiteral("StartWLLabel"))->setText(ResString(1173));
    findChild<QLabel *>(QStringLiteral("EndWLLabel"))->setText(ResString(1174));
}

FrmDev::FrmDev(DocumentHost &main, QWidget *parent) : ProcessedSpectrumWindow(main, DevPolicy(), parent)
{
    // Settings are loaded only once the base holds the policy that names the keys and loader used
    // here.
    Form_Load();
}

void RegisterDerivative(WindowFactories &factories)
{
    factories.setCommandWindow(410, [](DocumentHost &main) -> QWidget * { return new FrmDev(main); });
}

} // namespace halvex
