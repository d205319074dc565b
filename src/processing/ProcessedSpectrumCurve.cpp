// The processed-spectrum window's picture: scene, marks, zoom, peak search, pop-up menu and the
// hand-off to a further processing window.
#include "processing/ProcessedSpectrumWindow.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PeakList.h"
#include "documents/common/PeakSearch.h"
#include "documents/common/RgbColor.h"
#include "documents/common/TextExport.h"

namespace halvex {

// A stored mode of no known quantity (energy) has the %T axis; only some kinds draw in it.
const DisplayMode *ProcessedSpectrumWindow::drawnMode() const
{
    const DisplayMode *mode = m_curve.mode();
    if (!mode || (mode->number != m_curve.displayMode && !m_policy.otherModesDrawnAsTrans))
        return nullptr;
    return mode;
}

CurveScene ProcessedSpectrumWindow::buildScene() const
{
    CurveScene scene = m_policy.titleBarFrame
        ? m_curve.frameScene(palette().color(QPalette::Active, QPalette::Highlight), true)
        : m_curve.frameScene(RgbColor(m_display.marks.ScaleColor), m_display.marks.GridEnable);
    const DisplayMode *mode = drawnMode();
    if (!mode)
        return scene;
    const bool abs = mode->number == 1;
    if (!m_sourceFileName.isEmpty() && m_sourceCount > 0)
        scene.series.push_back(CurveSeries::Copy(m_source.wavelength.data(), abs ? m_source.abs.data() : m_source.trans.data(),
                                                 m_sourceCount, RgbColor(m_display.marks.CurveColor)));
    if (m_resultCount > 0)
        scene.series.push_back(CurveSeries::Copy(m_result.wavelength.data(), abs ? m_result.abs.data() : m_result.trans.data(),
                                                 m_resultCount, RgbColor(m_display.ResultColor)));
    return scene;
}

// One label per listed point inside the displayed wavelength range: its number, or its
// wavelength and value written vertically. A peak's label stands above it in absorbance and
// below it in %T, a valley's the other way; a valley's value keeps the absorbance format.
std::vector<CurveMark> ProcessedSpectrumWindow::peakMarks() const
{
    std::vector<CurveMark> marks;
    const DisplayMode *mode = drawnMode();
    if (!mode)
        return marks;
    const bool abs = mode->number == 1;
    const ExportFormats formats = m_main.numberFormats();
    const CurveScale &shown = m_curve.displayed;
    auto add = [&](int p, int number, bool isPeak) {
        const size_t k = size_t(p);
        const SpectrumArrays &points = output();
        if (p < 0 || p >= outputCount() || k >= points.size())
            return;
        const double wl = points.wavelength[k];
        if (wl < shown.xStart || wl > shown.xEnd)
            return;
        CurveMark mark;
        mark.x = wl;
        mark.value = abs ? points.abs[k] : points.trans[k];
        mark.detail = isPeak ? m_display.marks.PeakDetailEnable : m_display.marks.ValleyDetailEnable;
        mark.above = isPeak == abs;
        mark.color = RgbColor(isPeak ? m_display.marks.PeakColor : m_display.marks.ValleyColor);
        const QString &valueFormat = isPeak && !abs ? formats.trans : formats.abs;
        mark.text = mark.detail ? FormatPattern(wl, QStringLiteral("0.0")) + QStringLiteral("nm-")
                                      + FormatPattern(mark.value, valueFormat) + mode->unit
                                : FormatWhole(number);
        marks.push_back(mark);
    };
    const int peaks = int(m_peaks.size());
    for (int i = 0; i < peaks; ++i)
        add(m_peaks[size_t(i)], i + 1, true);
    for (size_t i = 0; i < m_valleys.size(); ++i)
        add(m_valleys[i], peaks + int(i) + 1, false);
    return marks;
}

void ProcessedSpectrumWindow::DrawAllPeakData()
{
    m_curve.view().setOverlayMarks(peakMarks());
}

// Frame and curves; a new scene drops the marks drawn before.
void ProcessedSpectrumWindow::redraw()
{
    m_curve.showScene(buildScene());
}

void ProcessedSpectrumWindow::ShowPicture()
{
    redraw();
    if (m_policy.marksOnRedraw)
        DrawAllPeakData();
}

void ProcessedSpectrumWindow::mmuZoomOut()
{
    m_curve.zoomOut();
}

void ProcessedSpectrumWindow::mmuZoomIn()
{
    const InstrumentState &instrument = m_main.instrumentState();
    m_curve.zoomIn(instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
}

void ProcessedSpectrumWindow::mmuZoomWindow()
{
    m_curve.zoomWindow();
}

// The peak-height dialog edits PeakHeight; the value is stored whether it was confirmed or not.
void ProcessedSpectrumWindow::mmuSetPeakHeight()
{
    m_main.showPeakHeightDialog(*this);
    m_main.settings().write(m_policy.keys->marks.PeakHeight, m_display.marks.PeakHeight);
}

// Peaks and valleys of the result's absorbance (the flank walks may reach the first point),
// listed on the peak tab and marked over the redrawn picture.
void ProcessedSpectrumWindow::FindPeak()
{
    PeakSearchParams params;
    params.minHeight = m_display.marks.PeakHeight;
    params.peaks = m_display.marks.PeakEnable;
    params.valleys = m_display.marks.ValleyEnable;
    params.leftWalkLimit = 0;
    const PeakSearchResult found = FindPeaks(output().abs.data(), outputCount(), params);
    m_peaks = found.peaks;
    m_valleys = found.valleys;
    fillPeakList();
    redraw();
    DrawAllPeakData();
}

// Peaks, then valleys numbered on; the number's text in the kind's colour.
void ProcessedSpectrumWindow::fillPeakList()
{
    FrmDataTabel &table = m_curve.dataTable();
    table.selectTab(m_policy.peakTab);
    const SpectrumArrays &spectrum = output();
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    int number = 0;
    auto rows = [&](const std::vector<int> &points) {
        std::vector<QStringList> list;
        for (int p : points) {
            const size_t k = size_t(p);
            list.push_back({FormatWhole(++number), FormatFinitePattern(spectrum.wavelength[k], QStringLiteral("0.0")),
                            FormatFinitePattern(spectrum.abs[k], absFormat),
                            FormatFinitePattern(spectrum.trans[k], transFormat)});
        }
        return list;
    };
    const PeakListColours colours{0, m_policy.peakCell, RgbColor(m_display.marks.PeakColor), RgbColor(m_display.marks.ValleyColor), QColor()};
    const std::vector<QStringList> peaks = rows(m_peaks);
    const std::vector<QStringList> valleys = rows(m_valleys);
    FillPeakList(table.grid(m_policy.peakTab - 1), peaks, valleys, 4, colours, ValleysWithoutPeaks::EmptyRowKept);
}

void ProcessedSpectrumWindow::showPopupMenu(const QPoint &globalPos)
{
    raise();
    m_main.ShowPopupMenu(m_policy.popup, globalPos);
}

void ProcessedSpectrumWindow::mmuSpectrumSmooth()
{
    handOff(405);
}

void ProcessedSpectrumWindow::mmuSpectrumDev()
{
    handOff(410);
}

// Passes the result on with this window's source name and home scale.
void ProcessedSpectrumWindow::handOff(int command)
{
    HandOffSource source;
    source.name = m_sourceFileName;
    source.caption = windowTitle();
    const SpectrumArrays &points = output();
    const auto n = long(outputCount());
    source.wavelength.assign(points.wavelength.begin(), points.wavelength.begin() + n);
    source.trans.assign(points.trans.begin(), points.trans.begin() + n);
    source.abs.assign(points.abs.begin(), points.abs.begin() + n);
    source.count = outputCount();
    source.scale = m_curve.configured;
    source.displayMode = m_curve.displayMode;
    SpectrumHandOff(m_main, command, source);
}

} // namespace halvex
