/*
 * Shows one processed-spectrum file in the shared processed-spectrum window. mmuOpenFile reads the
 * file through readFile, which stores the points as the source and takes the scale and display
 * mode from the file. It then sets the source name, redraws and refills the tables. report gathers
 * caption, information line, points, peaks and valleys, and both exports build their files from it
 * when they run.
 */
#include "processing/FrmWLSVer2.h"

#include "app/Clock.h"
#include "app/CommonDialog.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/SheetExport.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/TextExport.h"
#include "documents/common/WlsScale.h"
#include "processing/ViewerReport.h"
#include "resources/StringTable.h"
#include "shell/WindowFactories.h"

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
    // Peaks go to tab 2, which fillPeakList selects and fills through grid index 1.
    p.peakTab = 2;
    p.peakCell = PeakCellColour::Background;
    p.commandsNotCarriedOut.push_back(316); // no display options
    p.paneTitleWithCaption = true;
    p.loadSettings = &LoadDevSettings; // the derivative's section; its file name is the source's
    return p;
}

} // namespace

FrmWLSVer2::FrmWLSVer2(DocumentHost &main, QWidget *parent) : ProcessedSpectrumWindow(main, ViewerPolicy(), parent)
{
    // Form_Load runs first, so the fixed captions set next replace any it gave tabs 1 and 2;
    // DisplayRecordTable later puts the file name on tab 1.
    Form_Load();
    // Fixed captions.
    curve().dataTable().setTabCaption(1, QStringLiteral("数据表"));
    curve().dataTable().setTabCaption(2, QStringLiteral("峰值数据表"));
}

bool FrmWLSVer2::mmuOpenFile(const OpenedFile &file)
{
    const QString &filePath = file.path();
    // readFile changes nothing on failure, so the window keeps its previous file and title.
    if (!readFile(file)) {
        mainWindow().commonDialog().information(this, windowTitle(), QStringLiteral("Read Error:") + filePath);
        return false;
    }
    // The source name is set first because the export path, the tab caption and the title below
    // all read it back.
    setSourceFileName(filePath);
    curve().exports().setDocumentPath(SourceFileName());
    ShowPicture();
    DisplayRecordTable();
    setWindowTitle(GetFileName(SourceFileName()));
    return true;
}

// The points, display mode and scale of the file; nothing changes when the file is missing,
// its header is wrong, its count lies outside 0 to 10001 or it ends before its count.
bool FrmWLSVer2::readFile(const OpenedFile &source)
{
    ProcessedSpectrum file;
    // Both checks must pass; a file holding fewer records than RecordNo fails here before any
    // point is stored.
    if (!ReadProcessedSpectrumPrefix(source, file) || file.records.size() != size_t(file.param.RecordNo))
        return false;
    const int32_t count = file.param.RecordNo;
    for (int32_t i = 0; i < count; ++i) {
        const WlsV2FileRecord &r = file.records[size_t(i)];
        (void)SetWLSRecord(i, r.WaveLength, r.Trans, r.Abs);
    }
    (void)SetWLSRecordNo(count);
    CurveScale scale = WlsScaleOf(file.param);
    // Only the energy limits come from the home scale, not from the file.
    scale.energyTop = homeScale().energyTop;
    scale.energyBottom = homeScale().energyBottom;
    // Setting the displayed scale as well as the configured one drops any zoom of the file shown
    // before.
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

// The exports' contents, the information line's numbers written with `point`.
ViewerReport FrmWLSVer2::report(QChar point)
{
    ViewerReport r;
    r.caption = windowTitle();
    // The range written is the configured one, so a zoom does not change it; the time is the host
    // clock's when report is called.
    r.infoLine = ViewerInfoLine(curve().configured.xStart, curve().configured.xEnd, curve().displayMode,
                                mainWindow().clock().now(), point);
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
    // Formats are read when the lambda runs, so the report's numbers use the current formats and
    // their decimal point.
    curve().exports().exportText([this] {
        const ExportFormats formats = ExportFileFormats(mainWindow().numberFormats());
        return ViewerTextFile(report(formats.point), formats);
    });
}

void FrmWLSVer2::mmuFileOutputXLS()
{
    curve().exports().exportSpreadsheet([this](const QString &path, const DocumentExports::Progress &progress) {
        const ExportFormats formats = ExportFileFormats(mainWindow().numberFormats());
        return WriteWorkbook(path, Workbook{{ViewerSheet(report(formats.point), formats.abs, formats.trans)}}, progress);
    });
}

void RegisterViewer(WindowFactories &factories)
{
    // The factory makes a viewer without a parent for each processed-spectrum document opened.
    factories.addDocumentKind({KindProcessedSpectrum, 0, 410, [](DocumentHost &main) -> QWidget * { return new FrmWLSVer2(main); }});
}

} // namespace halvex
