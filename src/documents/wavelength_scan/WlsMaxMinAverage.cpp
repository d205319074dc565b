// Maximum, minimum and average of the wavelength-scan document over a wavelength range.
#include "documents/wavelength_scan/FrmWLS.h"

#include "documents/common/CurveView.h"
#include "documents/common/RangeStats.h"
#include "documents/wavelength_scan/FrmMaxMinAverage.h"

namespace halvex {

int FrmWLS::FindRecordIndexByWavelength(double waveLength) const
{
    // Searches only the first m_recordNo wavelengths.
    return halvex::FindRecordIndexByWavelength(m_wavelength.data(), m_recordNo, waveLength);
}

// The maximum and minimum are those of the quantity shown: absorbance in absorbance mode, else
// transmittance (which energy follows).
const std::vector<double> &FrmWLS::maxMinValues() const
{
    // Mode 1 uses absorbance; mode 2 and the energy mode both use transmittance.
    return m_curve.displayMode == 1 ? m_abs : m_trans;
}

int FrmWLS::FindMaxInRecord(double startWaveLength, double endWaveLength) const
{
    return FindMaxIndex(maxMinValues().data(), RangeByWavelength(m_wavelength.data(), m_recordNo, startWaveLength, endWaveLength));
}

int FrmWLS::FindMinInRecord(double startWaveLength, double endWaveLength) const
{
    return FindMinIndex(maxMinValues().data(), RangeByWavelength(m_wavelength.data(), m_recordNo, startWaveLength, endWaveLength));
}

// Absorbance and transmittance are averaged separately over the same index range. The result is
// always 0.
int FrmWLS::CaculateAverageData(double startWaveLength, double endWaveLength)
{
    const IndexRange range = RangeByWavelength(m_wavelength.data(), m_recordNo, startWaveLength, endWaveLength);
    WLS_AverageAbsData = AverageOver(m_abs.data(), range);
    WLS_AverageTransData = AverageOver(m_trans.data(), range);
    return 0;
}

void FrmWLS::CaculateMaxMinAverage(double startWaveLength, double endWaveLength)
{
    (void)CaculateAverageData(startWaveLength, endWaveLength);
    // With no records, every maximum and minimum is set to 0 and the index searches are skipped.
    if (m_recordNo == 0) {
        WLS_MaxWavelengthData = WLS_MaxAbsData = WLS_MaxTransData = 0;
        WLS_MinWavelengthData = WLS_MinAbsData = WLS_MinTransData = 0;
        return;
    }
    const size_t imax = size_t(FindMaxInRecord(startWaveLength, endWaveLength));
    const size_t imin = size_t(FindMinInRecord(startWaveLength, endWaveLength));
    WLS_MaxWavelengthData = m_wavelength[imax];
    WLS_MaxAbsData = m_abs[imax];
    WLS_MaxTransData = m_trans[imax];
    WLS_MinWavelengthData = m_wavelength[imin];
    WLS_MinAbsData = m_abs[imin];
    WLS_MinTransData = m_trans[imin];
}

void FrmWLS::ShowMaxMinAverageWindow()
{
    // The cursor is hidden before the modal dialog opens; the dialog is given this window.
    m_curve.view().hideCursor();
    FrmMaxMinAverage dialog(*this);
    dialog.exec();
}

} // namespace halvex
