#include "processing/FrmDev.h"

#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "processing/DifferenceQuotient.h"
#include "resources/StringTable.h"
#include "shell/WindowFactories.h"

#include <QDockWidget>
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
    p.marksOnRedraw = true;
    p.titleBarFrame = true;
    p.emptyListKeepsARow = true;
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
    Form_Load();
    // The pane keeps the title it gets here, "Spectrum Derivative-Result List", whatever the
    // caption becomes later.
    curve().dataDock().setWindowTitle(windowTitle() + QLatin1Char('-') + ResString(1164));
}

void FrmDev::loadSettings(SpectrumDisplaySettings &s)
{
    QString sourceFileName;
    LoadDevSettings(mainWindow().settings(), s, sourceFileName);
    setSourceFileName(sourceFileName);
}

void FrmDev::writeSettings(const SpectrumDisplaySettings &s)
{
    WriteDevSettings(mainWindow().settings(), s);
}

SpectrumArrays FrmDev::computeResult(const SpectrumArrays &source, int32_t n) const
{
    const auto end = long(n);
    return DifferenceQuotient({source.wavelength.begin(), source.wavelength.begin() + end},
                              {source.abs.begin(), source.abs.begin() + end});
}

void FrmDev::runDisplayDialog(SpectrumDisplaySettings &exchange)
{
    FrmDevConfig dialog(mainWindow(), exchange, SourceFileName());
    dialog.exec();
}

void RegisterDerivative(WindowFactories &factories)
{
    factories.setCommandWindow(410, [](DocumentHost &main) -> QWidget * { return new FrmDev(main); });
}

} // namespace halvex
