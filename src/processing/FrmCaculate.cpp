#include "processing/FrmCaculate.h"

#include "app/Clock.h"
#include "app/CommonDialog.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/CommandIcons.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentExports.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/RgbColor.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "processing/ArithmeticReport.h"
#include "processing/FrmWLSCompare.h"
#include "processing/SpectrumArithmetic.h"
#include "processing/SpectrumOptionFrames.h"
#include "processing/SpectrumSlot.h"
#include "resources/StringTable.h"
#include "shell/WindowFactories.h"


#include <algorithm>

namespace halvex {
namespace {

constexpr int kNoSharedRangeText = 3202; // "The two spectra share no wavelength range."

ProcessedSpectrumPolicy CaculatePolicy(int32_t mode)
{
    ProcessedSpectrumPolicy p;
    p.captionString = 405 + std::clamp(mode, 1, 4);
    p.kind = KindArithmetic;
    p.keys = &CaculateSettingKeys::Display;
    p.pane = {1164, {924, 924, 924, 925}, {706, 702, 703, 705}, {600, 900, 800, 800}, 230};
    p.popup = {{316}, {317, true}, {104, true}, {105}, {106}, {107}, {108}};
    p.titleBarFrame = true;
    p.peakTab = 4;
    p.peakCell = PeakCellColour::Background;
    p.emptyListKeepsARow = true;
    p.otherModesDrawnAsTrans = true;
    p.paneTitleWithCaption = true;
    return p;
}

} // namespace

FrmCaculate::FrmCaculate(DocumentHost &main, int32_t mode, QWidget *parent)
    : ProcessedSpectrumWindow(main, CaculatePolicy(mode), parent)
    , m_mode(mode)
{
    Form_Load();
    if (mode >= 1 && mode <= 4)
        setWindowIcon(CommandIcon(405 + mode, false));
    FrmDataTabel &table = curve().dataTable();
    table.setTabCaption(1, ResString(924) + QStringLiteral(" 1"));
    table.setTabCaption(2, ResString(924) + QStringLiteral(" 2"));
    table.setTabCaption(3, QStringLiteral("Caculate Data"));
}

// The template's display record of the settings.
SpectrumDisplaySettings FrmCaculate::displayRecord() const
{
    const CaculateSettings &c = m_settings;
    SpectrumDisplaySettings s;
    s.DisplayMode = c.DisplayMode;
    s.AbsTop = c.AbsTop, s.AbsBottom = c.AbsBottom, s.TransTop = c.TransTop, s.TransBottom = c.TransBottom;
    s.StartWL = c.StartWL, s.EndWL = c.EndWL;
    s.ResultColor = c.ResultColor;
    CurveMarkSettings &m = s.marks;
    m.ScaleColor = c.ScaleColor;
    m.CurveColor = c.CurveColor[0];
    m.MarkColor = c.MarkColor, m.PeakColor = c.PeakColor, m.ValleyColor = c.ValleyColor;
    m.PeakEnable = c.PeakEnable, m.ValleyEnable = c.ValleyEnable;
    m.PeakDetailEnable = c.PeakDetailEnable, m.ValleyDetailEnable = c.ValleyDetailEnable;
    m.GridEnable = c.GridEnable;
    s.DataTableEnable = c.DataTableEnable;
    return s;
}

void FrmCaculate::loadSettings(SpectrumDisplaySettings &s)
{
    double peakHeight = 0;
    LoadCaculateSettings(mainWindow().settings(), m_settings, peakHeight);
    s = displayRecord();
    s.marks.PeakHeight = peakHeight;
}

// The dialog starts from the configured scale (a zoom is dropped). Whichever button closed
// it, the record comes back, the operands are read again (a file that cannot be read keeps
// the previous one, or none) and the template takes the scale and display values.
void FrmCaculate::runDisplayDialog(SpectrumDisplaySettings &exchange)
{
    m_copy = m_settings;
    SpectrumScaleFields::Of(exchange).storeIn(m_copy);
    FrmCaculateConfig dialog(mainWindow(), this);
    dialog.exec();
    const CaculateSettings &c = m_copy;
    for (int k = 0; k < 2; ++k) {
        ReloadSlot(m_settings.FileName[size_t(k)], m_operands[size_t(k)], c.FileName[size_t(k)], [this](const QString &path) {
            mainWindow().commonDialog().information(this, windowTitle(), ResString(1177) + path);
        });
    }
    const std::array<QString, 3> paths = m_settings.FileName;
    m_settings = c;
    m_settings.FileName = paths;
    exchange = displayRecord();
    FrmDataTabel &table = curve().dataTable();
    for (int k = 0; k < 2; ++k)
        table.setTabCaption(k + 1, GetFileName(m_settings.FileName[size_t(k)]));
}

// The section takes the scale in order, as the picture shows it.
void FrmCaculate::writeSettings(const SpectrumDisplaySettings &s)
{
    SpectrumScaleFields::Of(s).storeIn(m_settings);
    WriteCaculateSettings(mainWindow().settings(), m_settings);
}

SpectrumArrays FrmCaculate::computeResult(const SpectrumArrays &, int32_t) const
{
    return CombineSpectra(m_operands[0], m_operands[1], ArithmeticOperation(m_mode), m_settings.DisplayMode);
}

// A new result empties the peak lists, so that nothing reads it at points of an old one.
// Two loaded operands that share no wavelength say so rather than show an empty result.
void FrmCaculate::GetResultData()
{
    setResult(computeResult({}, 0));
    clearPeakLists();
    const auto loaded = [this](int k) {
        return !m_settings.FileName[size_t(k)].isEmpty() && m_operands[size_t(k)].size() > 0;
    };
    if (ResultCount() == 0 && loaded(0) && loaded(1))
        mainWindow().commonDialog().information(this, windowTitle(), ResString(kNoSharedRangeText));
}

// The template's frame and result, with operand 0 and then operand 1 under the result, each
// in its colour when it has a file and points.
CurveScene FrmCaculate::buildScene() const
{
    CurveScene scene = ProcessedSpectrumWindow::buildScene();
    const bool abs = m_settings.DisplayMode == 1; // any other mode is drawn in %T
    std::vector<CurveSeries> operands;
    for (int k = 0; k < 2; ++k) {
        const SpectrumArrays &s = m_operands[size_t(k)];
        if (m_settings.FileName[size_t(k)].isEmpty() || s.size() == 0)
            continue;
        const std::vector<double> &values = abs ? s.abs : s.trans;
        operands.push_back(
            CurveSeries::Copy(s.wavelength.data(), values.data(), int(s.size()), RgbColor(m_settings.CurveColor[size_t(k)])));
    }
    scene.series.insert(scene.series.begin(), operands.begin(), operands.end());
    return scene;
}

void FrmCaculate::DisplayRecordTable()
{
    fillPointGrid(0, m_operands[0], int32_t(m_operands[0].size()));
    fillPointGrid(1, m_operands[1], int32_t(m_operands[1].size()));
    fillPointGrid(2, result(), ResultCount());
    FrmDataTabel &table = curve().dataTable();
    table.grid(0).setHeaderBackColor(RgbColor(m_settings.CurveColor[0]));
    table.grid(1).setHeaderBackColor(RgbColor(m_settings.CurveColor[1]));
    table.grid(2).setHeaderBackColor(RgbColor(m_settings.ResultColor));
}

// What the text and spreadsheet exports show, in these formats; the range is the configured one.
ArithmeticReport FrmCaculate::report(const ExportFormats &formats)
{
    ArithmeticReport r;
    r.caption = windowTitle();
    const CurveScale &configured = curve().configured;
    r.infoLine = ExportRangeLine(QStringLiteral("Scan Wavelength: "), configured.xStart, configured.xEnd,
                                 QStringLiteral(" nm"), m_settings.DisplayMode, mainWindow().clock().now(), formats.point);
    const size_t n = size_t(ResultCount());
    const SpectrumArrays &all = result();
    r.result = {{all.wavelength.begin(), all.wavelength.begin() + long(n)},
                {all.trans.begin(), all.trans.begin() + long(n)},
                {all.abs.begin(), all.abs.begin() + long(n)}};
    r.peaks = PeakList();
    r.valleys = ValleyList();
    r.operands = m_operands;
    r.operandPaths = {m_settings.FileName[0], m_settings.FileName[1]};
    r.formats = formats;
    return r;
}

void FrmCaculate::mmuFileOutputTXT()
{
    curve().exports().exportText([this] { return ArithmeticTextFile(report(ExportFileFormats(mainWindow().numberFormats()))); });
}

void FrmCaculate::mmuFileOutputXLS()
{
    curve().exports().exportSpreadsheet([this](const QString &path, const DocumentExports::Progress &progress) {
        ArithmeticReport r = report(ExportFileFormats(mainWindow().numberFormats()));
        r.picturePng = SheetPicturePng(curve().view().image());
        return WriteWorkbook(path, ArithmeticWorkbook(r), progress);
    });
}

void RegisterSpectrumArithmetic(WindowFactories &factories)
{
    for (int32_t mode = 1; mode <= 4; ++mode)
        factories.setCommandWindow(405 + mode, [mode](DocumentHost &main) -> QWidget * { return new FrmCaculate(main, mode); });
    factories.setCommandWindow(404, [](DocumentHost &main) -> QWidget * { return new FrmWLSCompare(main); });
}

} // namespace halvex
