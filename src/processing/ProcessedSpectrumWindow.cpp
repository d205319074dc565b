/*
 * A window that receives a source spectrum point by point, computes a result from it and keeps the
 * scales, settings and point grids in step. SetWLSRecord fills the preallocated source arrays and
 * SetWLSRecordNo sets how many points are valid. GetResultData then runs the policy's transform
 * over those points, and DisplayRecordTable lists the source and, unless the window shows a single
 * spectrum, the result. The policy's function pointers supply the settings load and write, the
 * transform and the display dialog; a null pointer makes that step do nothing. Form_Load and
 * ShowConfigWindow both read settings into the display record and redraw from it.
 */
#include "processing/ProcessedSpectrumWindow.h"

#include "app/CommonDialog.h"
#include "app/FormFont.h"
#include "app/NumberText.h"
#include "documents/common/AxisTicks.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QDockWidget>

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

// Absorbance and transmittance: a processed spectrum has no energy view.
const std::vector<DisplayMode> &ProcessedDisplayModes()
{
    static const std::vector<DisplayMode> modes(SpectrumDisplayModes().begin(), SpectrumDisplayModes().begin() + 2);
    return modes;
}

CurveXAxis ProcessedWavelengthAxis(const TickLadder &(*ladder)())
{
    // A null ladder falls back to the processed spectra's ladder, while zooming uses the general
    // wavelength ladder.
    CurveXAxis axis{ladder ? ladder : &ProcessedWavelengthLadder, true, QStringLiteral("0.0"), 701, 0.5, &ExportFormats::x};
    axis.zoomLadder = &WavelengthLadder;
    return axis;
}

SpectrumArrays EmptyPoints()
{
    // Both windows' arrays are sized to kMaxPoints at construction, so SetWLSRecord can write any
    // valid id without the arrays growing.
    const size_t n = size_t(SpectrumReceiver::kMaxPoints);
    return {std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
}

CurveScale ScaleOf(const SpectrumDisplaySettings &s)
{
    // Only the six display values are copied; every other field of the scale keeps its default.
    CurveScale scale;
    scale.xStart = s.StartWL;
    scale.xEnd = s.EndWL;
    scale.absTop = s.AbsTop;
    scale.absBottom = s.AbsBottom;
    scale.transTop = s.TransTop;
    scale.transBottom = s.TransBottom;
    return scale;
}

// The six values of the display scale into a scale, keeping its energy pair.
void SetDisplayScale(CurveScale &scale, const CurveScale &from)
{
    scale.xStart = from.xStart;
    scale.xEnd = from.xEnd;
    scale.absTop = from.absTop;
    scale.absBottom = from.absBottom;
    scale.transTop = from.transTop;
    scale.transBottom = from.transBottom;
}

// Each pair in order: top above bottom, start before end (equal values stay).
SpectrumDisplaySettings Ordered(SpectrumDisplaySettings s)
{
    // For example, AbsTop 0 and AbsBottom 2 become AbsTop 2 and AbsBottom 0.
    if (s.AbsBottom > s.AbsTop)
        std::swap(s.AbsTop, s.AbsBottom);
    if (s.TransBottom > s.TransTop)
        std::swap(s.TransTop, s.TransBottom);
    if (s.StartWL > s.EndWL)
        std::swap(s.StartWL, s.EndWL);
    return s;
}

} // namespace

ProcessedSpectrumWindow::ProcessedSpectrumWindow(DocumentHost &main, ProcessedSpectrumPolicy policy, QWidget *parent)
    : QMainWindow(parent), m_main(main), m_policy(std::move(policy)),
      m_curve(*this, main, ProcessedWavelengthAxis(m_policy.xLadder), ProcessedDisplayModes(), 2), m_source(EmptyPoints()),
      m_result(EmptyPoints())
{
    m_curve.setRedraw([this] { ShowPicture(); }); // a zoom redraws as ShowPicture does
    m_curve.setContextMenu([this](const QPoint &p) { showPopupMenu(p); });
}

ProcessedSpectrumWindow::~ProcessedSpectrumWindow() = default;

void ProcessedSpectrumWindow::Form_Load()
{
    ApplyFormFont(this, m_main.uiFont());
    m_display.DataTableEnable = true;
    setWindowTitle(ResString(m_policy.captionString));
    SpectrumDisplaySettings s;
    // Settings are read into a fresh record and applied before the pane, the tables and the
    // picture are drawn.
    loadSettings(s);
    applyDisplaySettings(s);
    m_curve.keepDisplayedAsConfigured();
    m_curve.attachDataPane(m_policy.pane);
    DisplayRecordTable();
    ShowPicture();
    if (m_policy.paneTitleWithCaption)
        m_curve.dataDock().setWindowTitle(windowTitle() + QLatin1Char('-') + ResString(m_policy.pane.titleString));
}

void ProcessedSpectrumWindow::loadSettings(SpectrumDisplaySettings &s)
{
    if (m_policy.loadSettings)
        m_policy.loadSettings(m_main.settings(), s, m_sourceFileName);
}

void ProcessedSpectrumWindow::writeSettings(const SpectrumDisplaySettings &s)
{
    if (m_policy.writeSettings)
        m_policy.writeSettings(m_main.settings(), s);
}

SpectrumDisplaySettings ProcessedSpectrumWindow::DisplaySettings() const
{
    // Colours and flags come from m_display, while the mode and scale come from the curve, because
    // m_display's scale fields are not kept up to date.
    SpectrumDisplaySettings s = m_display;
    const CurveScale &shown = m_curve.displayed;
    s.DisplayMode = int16_t(m_curve.displayMode);
    s.AbsTop = shown.absTop;
    s.AbsBottom = shown.absBottom;
    s.TransTop = shown.transTop;
    s.TransBottom = shown.transBottom;
    s.StartWL = shown.xStart;
    s.EndWL = shown.xEnd;
    return s;
}

// Mode, displayed scale, colours and flags from a record.
void ProcessedSpectrumWindow::applyDisplaySettings(const SpectrumDisplaySettings &s)
{
    m_display = s;
    m_curve.displayMode = s.DisplayMode;
    // Only the displayed scale changes; the home scale is left untouched.
    SetDisplayScale(m_curve.displayed, ScaleOf(s));
}

bool ProcessedSpectrumWindow::SetWLSRecord(int32_t recordId, double wavelength, double trans, double abs)
{
    // Ids run from 0 to kMaxPoints-1. An id out of range writes nothing and returns false.
    if (recordId < 0 || recordId >= kMaxPoints)
        return false;
    const size_t k = size_t(recordId);
    m_source.wavelength[k] = wavelength;
    m_source.trans[k] = trans;
    m_source.abs[k] = abs;
    return true;
}

bool ProcessedSpectrumWindow::SetWLSRecordNo(int32_t recordNo)
{
    // This is a count, so kMaxPoints itself is accepted.
    if (recordNo < 0 || recordNo > kMaxPoints)
        return false;
    m_sourceCount = recordNo;
    return true;
}

// Without a source (no name or no points) the result is empty and its arrays stay as they were.
void ProcessedSpectrumWindow::GetResultData()
{
    // The count is cleared first, so an early return leaves a result count of 0 while the old
    // arrays stay in place.
    m_resultCount = 0;
    if (m_sourceFileName.isEmpty() || m_sourceCount == 0)
        return;
    setResult(computeResult(m_source, m_sourceCount));
}

SpectrumArrays ProcessedSpectrumWindow::computeResult(const SpectrumArrays &source, int32_t n) const
{
    if (!m_policy.transform)
        return {};
    // SetWLSRecordNo keeps n at or below kMaxPoints, so both ranges stay inside the arrays. The
    // transform gets copies of the first n wavelengths and absorbances.
    const auto end = long(n);
    return m_policy.transform({source.wavelength.begin(), source.wavelength.begin() + end},
                              {source.abs.begin(), source.abs.begin() + end});
}

void ProcessedSpectrumWindow::runDisplayDialog(SpectrumDisplaySettings &exchange)
{
    if (m_policy.displayDialog)
        m_policy.displayDialog(m_main, exchange, m_sourceFileName);
}

void ProcessedSpectrumWindow::setResult(SpectrumArrays result)
{
    // The count is capped at kMaxPoints, even when the transform returns more points.
    m_resultCount = int32_t(std::min<size_t>(result.size(), size_t(kMaxPoints)));
    m_result = std::move(result);
}

void ProcessedSpectrumWindow::clearPeakLists()
{
    m_peaks.clear();
    m_valleys.clear();
}

void ProcessedSpectrumWindow::setHomeScale(const CurveScale &scale)
{
    m_curve.configured = scale;
    SetDisplayScale(m_curve.displayed, scale); // a received spectrum opens on the scale it came with
}

void ProcessedSpectrumWindow::DisplayRecordTable()
{
    // Grid 0 holds the source and grid 1 the result.
    fillPointGrid(0, m_source, m_sourceCount);
    if (!m_policy.singleSpectrum)
        fillPointGrid(1, m_result, m_resultCount);
}

// The display formats of this fill.
void ProcessedSpectrumWindow::fillPointGrid(int grid, const SpectrumArrays &points, int32_t count)
{
    DataGrid &g = m_curve.dataTable().grid(grid);
    if (count == 0) {
        // Row 0 is the header. An optional second row is cleared in every column.
        g.setRows(m_policy.emptyListKeepsARow ? 2 : 1);
        for (int c = 0; m_policy.emptyListKeepsARow && c < g.cols(); ++c)
            g.setText(1, c, QString());
        return;
    }
    // The number formats are captured now, so later format changes only show after the next fill.
    // The arrays, by contrast, are read through a pointer when each cell is drawn.
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    const SpectrumArrays *arrays = &points;
    g.setRowSource(count, [arrays, count, absFormat, transFormat](int i, int col) {
        const size_t k = size_t(i);
        // Cells past the captured count or past the arrays' size come back empty.
        if (i < 0 || i >= count || k >= arrays->size())
            return QString();
        switch (col) {
        case 0: return FormatWhole(i + 1);
        case 1: return FormatFinitePattern(arrays->wavelength[k], QStringLiteral("0.0"));
        case 2: return FormatFinitePattern(arrays->abs[k], absFormat);
        case 3: return FormatFinitePattern(arrays->trans[k], transFormat);
        default: return QString();
        }
    });
}

// The home scale is shown again; the dialog edits a copy of the display record. Whichever
// button closed it, the home scale takes the record's values as entered, the display and the
// section take them in order, the pane follows its switch, and the result, picture and
// tables are made again.
void ProcessedSpectrumWindow::ShowConfigWindow()
{
    if (m_policy.singleSpectrum)
        return; // no display options: "Option" does nothing
    m_curve.view().hideCursor();
    // The home scale is shown first because DisplaySettings reads the displayed scale, so the
    // dialog starts from the home values.
    m_curve.showConfigured();
    SpectrumDisplaySettings exchange = DisplaySettings();
    runDisplayDialog(exchange);
    exchange.marks.PeakHeight = m_display.marks.PeakHeight; // not the dialog's to change
    // The home scale keeps the values as entered, for example start 800 and end 200. The displayed
    // scale and the saved settings get them ordered as 200 and 800.
    SetDisplayScale(m_curve.configured, ScaleOf(exchange));
    const SpectrumDisplaySettings ordered = Ordered(exchange);
    applyDisplaySettings(ordered);
    m_curve.showDataPane(m_display.DataTableEnable);
    writeSettings(ordered);
    // The result is recomputed from the current source before the picture and the tables, which
    // both read it.
    GetResultData();
    ShowPicture();
    DisplayRecordTable();
}

void ProcessedSpectrumWindow::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

void ProcessedSpectrumWindow::closeEvent(QCloseEvent *event)
{
    // While the curve is busy, the close request is ignored and the window stays open.
    if (isBusy()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace halvex
