// The time-scan document's curve view: scene, zoom, peaks.
#include "documents/time_scan/FrmTS.h"

#include "app/NumberText.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PeakList.h"
#include "documents/common/PeakMarks.h"
#include "documents/common/RgbColor.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsAxes.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace halvex {

// The frame of the range the curve shows with the points' wavelength caption, every point
// read (one read just past the end on it), and the marks of the found peaks and valleys. The
// series is there even without points, so that a test can grow it.
CurveScene FrmTS::BuildScene() const
{
    CurveScene scene = markedFrame();
    const CurveScale shown = ShownScale();
    scene.mapping.xStart = shown.xStart;
    scene.mapping.xEnd = shown.xEnd;
    scene.xAxis.edgeLow = shown.xStart;
    scene.xAxis.edgeHigh = shown.xEnd;
    scene.mapping.margins = kTsPlotMargins;
    scene.minFrameWidth = 1700;
    scene.minFrameHeight = 1200;
    scene.minCurveWidth = 2000;
    scene.minCurveHeight = 1300;
    scene.xAxis.tickFormat = TimeTickFormat(shown.xStart, shown.xEnd);
    scene.caption = ResString(1701) + QStringLiteral(" = ") + FormatPattern(PointsPlan().workWL, QStringLiteral("0.0")) + QStringLiteral(" nm");
    const DisplayMode *mode = m_curve.mode();
    if (!mode)
        return scene; // frame only
    std::vector<double> times(static_cast<size_t>(m_recordNo)), values(static_cast<size_t>(m_recordNo));
    for (int i = 0; i < m_recordNo; ++i) {
        times[size_t(i)] = TimeOnAxis(m_testTime[size_t(i)], shown.xEnd);
        values[size_t(i)] = mode->number == 1 ? AbsOf(i) : TransOf(i);
    }
    scene.series.push_back(CurveSeries::Copy(times.data(), values.data(), m_recordNo, RgbColor(marks.CurveColor)));
    scene.marks = PeakValleyMarks(times.data(), values.data(), m_peakIndex, m_valleyIndex, *mode,
                                  m_main.numberFormats(), shown, markStyle(QStringLiteral("s-")));
    return scene;
}

TimeRange FrmTS::WindowTimeRange() const
{
    const TsPointsPlan plan = PointsPlan();
    return RangeHoldingPoints({plan.startSecond, plan.endSecond}, m_testTime, m_recordNo);
}

CurveScale FrmTS::ShownScale() const
{
    CurveScale shown = m_curve.displayed;
    if (!m_curve.xZoomed() && m_recordNo > 0) {
        const TimeRange window = WindowTimeRange();
        shown.xStart = window.start;
        shown.xEnd = window.end;
    }
    return shown;
}

void FrmTS::FitCurveToPoints()
{
    const PlotMapping &drawn = m_curve.view().scene().mapping;
    const CurveScale shown = ShownScale();
    if (drawn.xStart != shown.xStart || drawn.xEnd != shown.xEnd)
        RedrawCurveView();
}

// Widens the value range, then the time range the curve shows to whole seconds within 0 (or
// the earlier start) and the end that Zoom Window shows (never narrowing it, so that every
// point it shows stays). A time range that comes out as shown keeps what chose it.
void FrmTS::mmuZoomIn()
{
    m_curve.widenValues();
    const CurveScale shown = ShownScale();
    const TimeRange window = WindowTimeRange();
    const AxisRange limits{std::min(window.start, shown.xStart), std::max(window.end, shown.xEnd)};
    const TimeRange t = WidenTimeRange({shown.xStart, shown.xEnd}, limits);
    if (t.start != shown.xStart || t.end != shown.xEnd)
        m_curve.zoomX(t.start, t.end);
    RedrawCurveView();
}

void FrmTS::mmuZoomWindow()
{
    ShowConfiguredScale();
    RedrawCurveView();
}

// Peaks and valleys of the absorbance, whatever the display shows; the flank walks may reach
// the first point.
void FrmTS::FindPeak()
{
    std::vector<double> abs(static_cast<size_t>(m_recordNo));
    for (int i = 0; i < m_recordNo; ++i)
        abs[size_t(i)] = AbsOf(i);
    searchPeaks(abs.data(), m_recordNo, 0);
    FillPeakList();
    RedrawCurveView();
}

// The peak list: peaks with a red time cell, then valleys with a green one, numbered on.
void FrmTS::FillPeakList()
{
    m_curve.dataTable().selectTab(2);
    auto rows = [this](const std::vector<int> &points, int first) {
        std::vector<QStringList> list;
        for (int p : points) {
            QStringList row = RecordRow(p);
            row[0] = FormatWhole(++first);
            list.push_back(row);
        }
        return list;
    };
    const PeakListColours colours{1, PeakCellColour::Background, QColor(255, 0, 0), QColor(0, 255, 0), Qt::white};
    halvex::FillPeakList(m_curve.dataTable().grid(1), rows(m_peakIndex, 0), rows(m_valleyIndex, int(m_peakIndex.size())),
                         8, colours);
}

} // namespace halvex
