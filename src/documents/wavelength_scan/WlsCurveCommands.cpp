// The wavelength-scan document's curve view: scene, zoom, rubber band, pop-up menu, peaks.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/Settings.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "shell/FrmPeakHeight.h"

#include "app/NumberText.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PeakList.h"
#include "documents/common/PeakSearch.h"
#include "documents/common/RgbColor.h"
#include "documents/common/ZoomMath.h"
#include "resources/StringTable.h"
#include "shell/CommandLayout.h"
#include "shell/FrmMain.h"


namespace halvex {
namespace {

// The pop-up menu of the curve picture: command numbers, and whether a separator precedes.
const std::vector<CommandItem> &PopupEntries()
{
    static const std::vector<CommandItem> entries = {
        {304}, {305}, {315, true}, {314}, {316, true}, {317, true}, {402, true}, {403},
        {405, true}, {121, true}, {104}, {105}, {106}, {107}, {108},
    };
    return entries;
}

} // namespace

CurveScene FrmWLS::BuildScene() const
{
    CurveScene scene;
    scene.fontFamily = font().family();
    scene.scaleColor = RgbColor(ScaleColor);
    scene.grid = GridEnable;
    scene.xTitle = ResString(701);
    scene.xAxis = {&WavelengthLadder(), true, QStringLiteral("0.0"), QStringLiteral("0.0"), StartWL, EndWL};
    scene.mapping.xStart = StartWL;
    scene.mapping.xEnd = EndWL;

    const double *values = nullptr;
    switch (DisplayMode) {
    case 1:
        scene.valueAxis = {&AbsorbanceLadder(), false, QStringLiteral("0.000"), QStringLiteral("0.000"), AbsBottom, AbsTop};
        scene.valueTitle = ResString(703);
        values = m_abs.data();
        break;
    case 2:
        scene.valueAxis = {&TransmittanceLadder(), false, QStringLiteral("0.0"), QStringLiteral("0.0"), TransBottom, TransTop};
        scene.valueTitle = ResString(705);
        values = m_trans.data();
        break;
    case 3:
        scene.valueAxis = {&EnergyLadder(), true, QStringLiteral("0"), QStringLiteral("0"), double(EnergyBottom), double(EnergyTop)};
        scene.valueTitle = ResString(708);
        values = m_sampleEnergyValue.data();
        break;
    default:
        return scene; // frame only
    }
    scene.mapping.valueBottom = scene.valueAxis.edgeLow;
    scene.mapping.valueTop = scene.valueAxis.edgeHigh;
    const int count = std::min(m_recordNo, m_plannedRecordNo);
    if (count > 0)
        scene.series.push_back(CurveSeries::Copy(m_wavelength.data(), values, count, RgbColor(CurveColor)));

    // Marks: peaks numbered from 1, valleys on after them; a peak of the absorbance points up
    // only in the absorbance display. An entry at point 1 or outside the range gets no mark.
    const QString absFormat = m_main.AbsStrFormat, transFormat = m_main.TransStrFormat;
    auto addMark = [&](int p, int number, bool isPeak) {
        const double wl = m_wavelength[size_t(p)];
        if (p == 1 || wl < StartWL || wl > EndWL)
            return;
        CurveMark mark;
        mark.x = wl;
        mark.value = values[p];
        mark.detail = isPeak ? PeakDetailEnable : ValleyDetailEnable;
        mark.above = isPeak == (DisplayMode == 1);
        mark.color = RgbColor(isPeak ? PeakColor : ValleyColor);
        if (!mark.detail) {
            mark.text = FormatWhole(number);
        } else {
            const QString value = DisplayMode == 1 ? FormatPattern(m_abs[size_t(p)], absFormat) + QStringLiteral("Abs")
                : DisplayMode == 2             ? FormatPattern(m_trans[size_t(p)], transFormat) + QStringLiteral("%T")
                                               : FormatWhole(m_sampleEnergy[size_t(p)]);
            mark.text = FormatPattern(wl, QStringLiteral("0.0")) + QStringLiteral("nm-") + value;
        }
        scene.marks.push_back(mark);
    };
    const int peakNo = int(m_peakIndex.size());
    for (int i = 0; i < peakNo; ++i)
        addMark(m_peakIndex[size_t(i)], i + 1, true);
    for (size_t i = 0; i < m_valleyIndex.size(); ++i)
        addMark(m_valleyIndex[i], peakNo + int(i) + 1, false);
    return scene;
}

void FrmWLS::RedrawCurveView()
{
    CursorReadout readout;
    readout.valueText = [this](double v) {
        switch (DisplayMode) {
        case 1: return FormatPattern(v, m_main.AbsStrFormat);
        case 2: return FormatPattern(v, m_main.TransStrFormat);
        case 3: return FormatWhole(RoundHalfEven(v));
        default: return QString();
        }
    };
    m_view->setReadout(readout);
    m_view->setScene(BuildScene());
}

void FrmWLS::mmuZoomOut()
{
    m_view->setZoomMode(!m_view->zoomMode());
}

void FrmWLS::mmuZoomIn()
{
    const InstrumentState &instrument = m_main.instrumentState();
    AxisRange r;
    switch (DisplayMode) {
    case 1:
        r = WidenToTicks(AbsorbanceLadder(), {AbsBottom, AbsTop}, -0.5, 3.0);
        AbsBottom = r.low;
        AbsTop = r.high;
        break;
    case 2:
        r = WidenToTicks(TransmittanceLadder(), {TransBottom, TransTop}, -1.0, 200.0);
        TransBottom = r.low;
        TransTop = r.high;
        break;
    case 3:
        r = WidenToTicks(EnergyLadder(), {double(EnergyBottom), double(EnergyTop)}, 0.0, 65535.0);
        EnergyBottom = int32_t(r.low);
        EnergyTop = int32_t(r.high);
        break;
    default:
        break;
    }
    r = WidenToTicks(WavelengthLadder(), {StartWL, EndWL}, instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
    StartWL = r.low;
    EndWL = r.high;
    RedrawCurveView();
}

// The peak-height dialog edits PeakHeight; the value is stored whether it was confirmed or not.
void FrmWLS::mmuSetPeakHeight()
{
    ShowPeakHeightDialog(m_main);
    m_main.settings().write(WlsSettingKeys::PeakHeight, m_peakHeight);
}

void FrmWLS::mmuZoomWindow()
{
    ShowConfiguredScale();
    RedrawCurveView();
}

// A released rubber band narrows the displayed ranges, all of them or none.
void FrmWLS::ApplyZoomRectangle(const ZoomRect &rect)
{
    RubberBandRules rules;
    rules.xPattern = m_main.WaveLengthStrFormat;
    rules.minXSpan = 0.5;
    switch (DisplayMode) {
    case 1: rules.valuePattern = m_main.AbsStrFormat; rules.minValueSpan = 0.001; break;
    case 2: rules.valuePattern = m_main.TransStrFormat; rules.minValueSpan = 0.1; break;
    case 3: rules.valuePattern.clear(); rules.minValueSpan = 10; break;
    default: rules.zoomValues = false; break;
    }
    const ZoomedRanges z = RangesFromRectangle(m_view->mapping(), rect, rules);
    if (!z.accepted)
        return;
    switch (DisplayMode) {
    case 1: AbsTop = z.valueTop; AbsBottom = z.valueBottom; break;
    case 2: TransTop = z.valueTop; TransBottom = z.valueBottom; break;
    case 3: EnergyTop = int32_t(z.valueTop); EnergyBottom = int32_t(z.valueBottom); break;
    default: break;
    }
    StartWL = z.xStart;
    EndWL = z.xEnd;
    RedrawCurveView();
}

void FrmWLS::ShowPopupMenu(const QPoint &globalPos)
{
    raise();
    m_main.ShowPopupMenu(PopupEntries(), globalPos);
}

void FrmWLS::FindPeak()
{
    PeakSearchParams params;
    params.minHeight = m_peakHeight;
    params.peaks = PeakEnable;
    params.valleys = ValleyEnable;
    params.leftWalkLimit = 1;
    const PeakSearchResult found = FindPeaks(m_abs.data(), m_recordNo, params);
    m_peakIndex = found.peaks;
    m_valleyIndex = found.valleys;
    FillPeakList();
    RedrawCurveView();
}

// The peak list: peaks, then valleys, numbered on; the number cell's background carries the
// kind's colour.
void FrmWLS::FillPeakList()
{
    m_dataTable->selectTab(2);
    const QString absFormat = m_main.AbsStrFormat, transFormat = m_main.TransStrFormat;
    int number = 0;
    auto rows = [&](const std::vector<int> &points) {
        std::vector<QStringList> list;
        for (int p : points) {
            const size_t k = size_t(p);
            list.push_back({FormatWhole(++number), FormatPattern(m_wavelength[k], QStringLiteral("0.0")),
                            FormatPattern(m_abs[k], absFormat), FormatPattern(m_trans[k], transFormat),
                            FormatWhole(m_sampleEnergy[k]), FormatWhole(m_refEnergy[k]), FormatWhole(m_darkEnergy[k]),
                            FormatWhole(m_gain[k])});
        }
        return list;
    };
    const std::vector<QStringList> peaks = rows(m_peakIndex);
    const std::vector<QStringList> valleys = rows(m_valleyIndex);
    const PeakListColours colours{0, PeakCellColour::Background, RgbColor(PeakColor), RgbColor(ValleyColor), Qt::white};
    halvex::FillPeakList(m_dataTable->grid(1), peaks, valleys, 8, colours);
}

} // namespace halvex
