// Opening and saving the wavelength-scan document, and its photometric arrays.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/NumberText.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/PhotometricArrays.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/WlsScale.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

const QString kExtension = QStringLiteral(".wls");

} // namespace

bool FrmWLS::mmuOpenFile(const OpenedFile &file)
{
    const QString &filePath = file.path();
    WlsScan scan;
    // A failed read shows message 1214 and changes nothing in the window, since nothing is
    // assigned before this point.
    if (!ReadWlsScan(file, scan)) {
        information(1214);
        return false;
    }
    const WlsFileParam &p = scan.param;
    m_curve.displayed = WlsScaleOf(p);
    m_curve.displayMode = p.DisplayMode;
    Energy_Amp = p.Energy_Amp;
    Energy_Filter = p.Energy_Filter;
    Energy_Lamp = p.Energy_Lamp;
    IntervalWL = p.IntervalWL;
    m_recordNo = int(scan.records.size());
    // Runs after the displayed scale and mode are taken from the file.
    KeepShownScaleAsConfigured();

    const size_t n = scan.records.size();
    m_wavelength.resize(n);
    m_sampleEnergy.resize(n);
    m_refEnergy.resize(n);
    m_darkEnergy.resize(n);
    m_gain.resize(n);
    // The records are spread into parallel arrays, all resized to the same n.
    for (size_t i = 0; i < n; ++i) {
        const WlsFileRecord &r = scan.records[i];
        m_sampleEnergy[i] = r.SampleEnergy;
        m_refEnergy[i] = r.ReferenceEnergy;
        m_darkEnergy[i] = r.DarkEnergy;
        m_wavelength[i] = r.WaveLength;
        m_gain[i] = r.Gain;
    }
    // Must follow the copy, because transmittance and absorbance are computed from the energies.
    // SetIntervalStep must come before the planned count, which uses m_intervalStep.
    CalcTransAbsData();
    SetIntervalStep();
    // The planned count is span / step in nm + 1, with m_intervalStep in thousandths of a nm:
    // 350–1100 nm at 1000 gives 750 / 1 + 1 = 751.
    const double planned = (m_curve.displayed.xEnd - m_curve.displayed.xStart) / (m_intervalStep / 1000.0) + 1.0;
    // A zero step gives an infinite or NaN value, which becomes 0. Other values are clamped to
    // 0..kMaxSpectrumPoints and rounded half-even.
    m_plannedRecordNo = std::isfinite(planned) ? int(RoundHalfEven(std::clamp<double>(planned, 0, kMaxSpectrumPoints))) : 0;
    RedrawCurveView();
    DisplayRecordTable();
    m_main.settings().write(WlsSettingKeys::FilePath, filePath);
    m_curve.exports().setDocumentPath(filePath);
    return true;
}

void FrmWLS::CalcTransAbsData()
{
    // Uses the current SmoothEnable. m_sampleEnergyValue is the double copy that BuildScene plots
    // in energy mode.
    PhotometricArrays arrays = ComputePhotometry(m_sampleEnergy, m_refEnergy, m_darkEnergy, SmoothEnable);
    m_trans = std::move(arrays.trans);
    m_abs = std::move(arrays.abs);
    m_sampleEnergyValue.assign(m_sampleEnergy.begin(), m_sampleEnergy.end());
}

void FrmWLS::mmuSaveAsFile()
{
    const QString path = ChooseSaveAsPath(m_main, this, OpenFileName(), kExtension, ResString(928), WlsSettingKeys::FilePath);
    if (!path.isEmpty())
        WriteDocumentFile(path);
}

void FrmWLS::mmuSaveFile()
{
    const QString path = ChooseSavePath(m_main, this, OpenFileName(), kExtension, ResString(928), WlsSettingKeys::FilePath);
    if (!path.isEmpty())
        WriteDocumentFile(path);
}

// Writes the points with the configured scale; the old file is replaced only by a complete
// new one, and a failed write is reported.
void FrmWLS::WriteDocumentFile(const QString &path)
{
    WlsScan scan;
    WlsFileParam &p = scan.param;
    // The configured scale is saved, not a zoomed one, so reopening shows the configured range.
    SetWlsScale(p, m_curve.configured);
    p.Energy_Amp = Energy_Amp;
    p.Energy_Filter = Energy_Filter;
    p.Energy_Lamp = Energy_Lamp;
    p.IntervalWL = IntervalWL;
    p.DisplayMode = m_curve.displayMode;
    // Saves exactly m_recordNo points from the parallel arrays.
    scan.records.resize(size_t(m_recordNo));
    for (size_t i = 0; i < scan.records.size(); ++i)
        scan.records[i] = {m_sampleEnergy[i], m_refEnergy[i], m_darkEnergy[i], m_wavelength[i], m_gain[i]};
    // On failure, message 1213 is shown and the title and export path stay as they were.
    if (!WriteWlsScan(path, scan)) {
        information(1213);
        return;
    }
    setWindowTitle(GetFileName(path));
    m_curve.exports().setDocumentPath(path);
}

} // namespace halvex
