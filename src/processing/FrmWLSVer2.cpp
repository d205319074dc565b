#include "processing/FrmWLSVer2.h"

#include "app/PathUtils.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/SheetExport.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/WlsScale.h"
#include "processing/ViewerReport.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"
#include "shell/WindowFactories.h"

#include <QDockWidget>

namespace halvex {
namespace {

ProcessedSpectrumPolicy ViewerPolicy()
{
    ProcessedSpectrumPolicy p;
    p.captionString = 410;
    p.keys = &DevSettingKeys;
    p.pane = {1164, {0, 0}, {706, 702, 703, 705}, {600, 900, 800, 800}, 230};
    p.popup = {{316}, {317, true}, {121, true}, {104}, {105}, {106}, {107}, {108}};
    p.marksOnRedraw = true;
    p.titleBarFrame = true;
    p.emptyListKeepsARow = true;
    p.singleSpectrum = true;
    p.peakTab = 2;
    p.peakCell = PeakCellColour::Background;
    p.commandsNotCarriedOut.push_back(316); // no display options
    return p;
}

} // namespace

FrmWLSVer2::FrmWLSVer2(FrmMain &main, QWidget *parent) : ProcessedSpectrumWindow(main, ViewerPolicy(), parent)
{
    Form_Load();
    // Fixed captions; the pane keeps the title of the caption it loads with.
    curve().dataTable().setTabCaption(1, QStringLiteral("数据表"));
    curve().dataTable().setTabCaption(2, QStringLiteral("峰值数据表"));
    curve().dataDock().setWindowTitle(windowTitle() + QLatin1Char('-') + ResString(1164));
}

void FrmWLSVer2::loadSettings(SpectrumDisplaySettings &s, double &peakHeight)
{
    QString openFileName;
    LoadDevSettings(mainWindow().settings(), s, openFileName, peakHeight);
    setSourceFileName(openFileName);
}

void FrmWLSVer2::mmuOpenFile(const QString &filePath)
{
    setSourceFileName(filePath);
    if (!readFile(filePath)) {
        mainWindow().commonDialog().information(this, windowTitle(), QStringLiteral("Read Error:") + filePath);
        setSourceFileName(QString());
    }
    curve().exports().setDocumentPath(SourceFileName());
    ShowPicture();
    DisplayRecordTable();
    setWindowTitle(GetFileName(SourceFileName()));
}

// The points, display mode and scale of the file; nothing changes when it cannot be read
// whole (missing, wrong header, a count outside 0 to 10001, fewer records than announced).
bool FrmWLSVer2::readFile(const QString &path)
{
    ProcessedSpectrum file;
    if (!ReadProcessedSpectrum(path, file))
        return false;
    for (size_t i = 0; i < file.records.size(); ++i) {
        const WlsV2FileRecord &r = file.records[i];
        (void)SetWLSRecord(int32_t(i), r.WaveLength, r.Trans, r.Abs);
    }
    (void)SetWLSRecordNo(int32_t(file.records.size()));
    CurveScale scale = WlsScaleOf(file.param);
    scale.energyTop = homeScale().energyTop;
    scale.energyBottom = homeScale().energyBottom;
    curve().configured = scale;
    curve().displayed = scale;
    curve().displayMode = int16_t(file.param.DisplayMode);
    return true;
}

void FrmWLSVer2::DisplayRecordTable()
{
    ProcessedSpectrumWindow::DisplayRecordTable();
    curve().dataTable().setTabCaption(1, GetFileName(OpenFileName()));
}

ViewerReport FrmWLSVer2::report()
{
    ViewerReport r;
    r.caption = windowTitle();
    r.infoLine = ViewerInfoLine(curve().configured.xStart, curve().configured.xEnd, curve().displayMode,
                                mainWindow().clock().now());
    const auto n = long(SourceCount());
    const SpectrumArrays &s = source();
    r.points = {{s.wavelength.begin(), s.wavelength.begin() + n}, {s.trans.begin(), s.trans.begin() + n},
                {s.abs.begin(), s.abs.begin() + n}};
    r.peaks = PeakList();
    r.valleys = ValleyList();
    return r;
}

void FrmWLSVer2::mmuFileOutputTXT()
{
    curve().exports().exportText([this] { return ViewerTextFile(report(), mainWindow().numberFormats()); });
}

void FrmWLSVer2::mmuFileOutputXLS()
{
    curve().exports().exportSpreadsheet([this](const QString &path, const DocumentExports::Progress &progress) {
        const FrmMain &main = mainWindow();
        return WriteWorkbook(path, Workbook{{ViewerSheet(report(), main.AbsStrFormat, main.TransStrFormat)}}, progress);
    });
}

void RegisterViewer(WindowFactories &factories)
{
    factories.addDocumentKind({KindProcessedSpectrum, 0, 410, [](FrmMain &main) -> QWidget * { return new FrmWLSVer2(main); }});
}

} // namespace halvex
