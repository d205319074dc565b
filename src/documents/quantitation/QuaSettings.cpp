/*
 * Fills a QuaSettings from the settings store, reading each key of QuaSettingKeys into its
 * matching field in turn. The three wavelength keys land in the three slots of MethodWaveLength in
 * order. The result of every load is cast away, so no read's outcome is checked here.
 */
#include "documents/quantitation/QuaSettings.h"

namespace halvex {

void LoadQuaSettings(Settings &settings, QuaSettings &s)
{
    namespace K = QuaSettingKeys;
    (void)settings.load(K::FittingLine, s.QUA_FittingLine);
    (void)settings.load(K::SampleNumber, s.QUA_SampleNO);
    (void)settings.load(K::CurveItem, s.QUA_Curve_Item);
    (void)settings.load(K::CurveK0, s.QUA_Curve_K0);
    (void)settings.load(K::CurveK1, s.QUA_Curve_K1);
    (void)settings.load(K::CurveK2, s.QUA_Curve_K2);
    (void)settings.load(K::CurveK3, s.QUA_Curve_K3);
    (void)settings.load(K::ConcUnit, s.QUA_ConcUnit);
    (void)settings.load(K::WaveLengthNumber, s.QUA_WaveLength_No);
    (void)settings.load(K::WaveLength1, s.MethodWaveLength[0]);
    (void)settings.load(K::WaveLength2, s.MethodWaveLength[1]);
    (void)settings.load(K::WaveLength3, s.MethodWaveLength[2]);
    (void)settings.load(K::WaveLengthPara1, s.QUA_WavelengthPara1);
    (void)settings.load(K::WaveLengthPara2, s.QUA_WavelengthPara2);
    (void)settings.load(K::WaveLengthPara3, s.QUA_WavelengthPara3);
}

} // namespace halvex
