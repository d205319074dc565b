// The wavelength-scan document's curve view: scene, zoom, peaks, hand-off to processing.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/CurveScene.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/PeakList.h"
#include "documents/common/PeakMarks.h"
#include "documents/common/RgbColor.h"
#include "documents/common/SpectrumHandOff.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace halvex {

// Builds the curve picture from the marked frame. Display mode 1 plots absorbance, mode 2 plots
// transmittance, and any other mode plots the sample energies held as doubles; with no mode the
// frame is returned alone.
CurveScene FrmWLS::BuildScene() const
{
    CurveScene scene = markedFrame();
    const DisplayMode *mode = m_curve.mode();
    if (!mode)
        return scene; // frame only
    const double *values = mode->number == 1 ? m_abs.data() : mode->number == 2 ? m_trans.data() : m_sampleEnergyValue.data();
    // Plots only the lesser of the recorded and planned counts: 760 records against 751 planned
    // show 751 points. The peak and valley marks below are still added when this count is 0.
    const int count = std::min(m_recordNo, m_plannedRecordNo);
    if (count > 0)
        scene.series.push_back(CurveSeries::Copy(m_wavelength.data(), values, count, RgbColor(marks.CurveColor)));

    // The marks sit on the same values array as the series, so they follow the display mode.
    scene.marks = PeakValleyMarks(m_wavelength.data(), values, m_peakIndex, m_valleyIndex, *mode, m_main.numberFormats(),
                                  m_curve.displayed, markStyle(QStringLiteral("nm-")));
    return scene;
}

void FrmWLS::mmuZoomIn()
{
    const InstrumentState &instrument = m_main.instrumentState();
    // Zooming in is bounded by the instrument's wavelength limits, not by the scan's own range.
    m_curve.zoomIn(instrument.InstrumentMinWL, instrument.InstrumentMaxWL);
}

void FrmWLS::mmuZoomWindow()
{
    m_curve.zoomWindow();
}

void FrmWLS::FindPeak()
{
    // Peaks are always searched on absorbance over every recorded point, whatever the display
    // mode. The list and view are then rebuilt so they show the new indices.
    searchPeaks(m_abs.data(), m_recordNo, 1);
    FillPeakList();
    RedrawCurveView();
}

// The peak list: peaks, then valleys, numbered on; the number cell's background carries the
// kind's colour.
void FrmWLS::FillPeakList()
{
    m_curve.dataTable().selectTab(2);
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    // The counter is shared by both calls of rows, so valleys continue the numbering: 3 peaks and
    // 2 valleys give 1–3, then 4–5.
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
    const PeakListColours colours{0, PeakCellColour::Background, RgbColor(marks.PeakColor), RgbColor(marks.ValleyColor), Qt::white};
    // The 8 is the column count, matching the eight cells of each row built above.
    halvex::FillPeakList(m_curve.dataTable().grid(1), peaks, valleys, 8, colours);
}

void FrmWLS::mmuSpectrumSmooth()
{
    HandOffSpectrum(405);
}

void FrmWLS::mmuSpectrumDev()
{
    HandOffSpectrum(410);
}

// The points as shown (with the smoothing of this window), the file's path or else the
// caption as the name, the configured scale (not a zoom) and the display mode.
void FrmWLS::HandOffSpectrum(int command)
{
    HandOffSource source;
    source.name = OpenFileName().isEmpty() ? windowTitle() : OpenFileName();
    source.caption = windowTitle();
    // n is the least of the record count and every array size, so each copy stays inside all three
    // arrays. With m_recordNo 500 but an empty m_trans, n is 0.
    const size_t n = std::min({size_t(m_recordNo), m_wavelength.size(), m_trans.size(), m_abs.size()});
    source.wavelength.assign(m_wavelength.begin(), m_wavelength.begin() + long(n));
    source.trans.assign(m_trans.begin(), m_trans.begin() + long(n));
    source.abs.assign(m_abs.begin(), m_abs.begin() + long(n));
    source.count = int32_t(n);
    // The configured scale is passed rather than the displayed one, so a zoom is not handed on.
    source.scale = m_curve.configured;
    source.displayMode = m_curve.displayMode;
    SpectrumHandOff(m_main, command, source);
}

} // namespace halvex
