/*
 * Keeps the standards' stored values in step with the method's reading set-up and refits the curve
 * when that set-up, the fitting method or the number of standards in use changes.
 * followMethodChange compares a curveBasis taken before an edit with the present one. When they
 * differ, RemakeStandardValues reworks each measured entry through RemakeValue or clears its
 * measured flag, and then the curve is fitted again and stored. The caller must take curveBasis
 * before changing the method fields.
 */
#include "documents/quantitation/QuaMethodChange.h"

#include "documents/quantitation/QuaDocumentState.h"

#include <cmath>

namespace halvex {
namespace {

// The value of standard j, read under before, under now; false when its readings do not give it.
bool RemakeValue(QuaStandardTable &t, size_t j, const QuaReadingSetup &before, const QuaReadingSetup &now)
{
    if (!now.wavelengthsReadUnder(before))
        return false;
    if (now.two) {
        // Two wavelengths keep the unweighted readings, so any new factors apply directly: A1 0.5,
        // A2 0.2 with factors 1 and -1 give 0.3.
        t.StdAbs[2][j] = t.StdAbs[0][j] * now.factor1 + t.StdAbs[1][j] * now.factor2;
        return true;
    }
    double absorbance = t.StdAbs[0][j];
    // Coming from two wavelengths, slot 0 already holds the bare absorbance; from one, it holds
    // absorbance times the old factor, which is divided back out: 0.6 under factor 2 becomes 0.3,
    // then 0.9 under factor 3.
    if (!before.two) {
        if (before.factor1 == now.factor1)
            return true;
        // A zero or non-finite old factor cannot be divided back out, so the entry is no longer
        // counted as measured.
        if (before.factor1 == 0 || !std::isfinite(before.factor1))
            return false;
        absorbance /= before.factor1;
    }
    const double value = absorbance * now.factor1;
    if (!std::isfinite(value))
        return false;
    t.StdAbs[0][j] = value;
    return true;
}

} // namespace

bool QuaReadingSetup::sameWavelengths(const QuaReadingSetup &other) const
{
    return two == other.two && waveLength1 == other.waveLength1 && (!two || waveLength2 == other.waveLength2);
}

bool QuaReadingSetup::wavelengthsReadUnder(const QuaReadingSetup &before) const
{
    return waveLength1 == before.waveLength1 && (!two || (before.two && waveLength2 == before.waveLength2));
}

bool QuaReadingSetup::sameValues(const QuaReadingSetup &other) const
{
    return sameWavelengths(other) && factor1 == other.factor1 && (!two || factor2 == other.factor2);
}

void RemakeStandardValues(QuaStandardTable &t, const QuaReadingSetup &before, const QuaReadingSetup &now)
{
    // Nothing is rewritten when wavelengths and factors are unchanged.
    if (before.sameValues(now))
        return;
    for (size_t j = 0; j < size_t(QuaStandardTable::kEntries); ++j)
        if (t.StdAbsMeasured[j] && !RemakeValue(t, j, before, now))
            t.StdAbsMeasured[j] = false;
}

QuaCurveBasis QuaDocumentState::curveBasis() const
{
    const QuaReadingSetup reading{twoWavelengths(), MethodWaveLength[0], MethodWaveLength[1], QUA_WavelengthPara1,
                                  QUA_WavelengthPara2};
    return {reading, QUA_FittingLine, StdCount};
}

bool QuaDocumentState::followMethodChange(const QuaCurveBasis &before)
{
    const QuaCurveBasis now = curveBasis();
    if (before.reading.sameValues(now.reading) && before.fittingLine == now.fittingLine && before.stdCount == now.stdCount)
        return false;
    RemakeStandardValues(*this, before.reading, now.reading);
    const CurveOutcome outcome = CreateCurve(*this, StdCount, QUA_FittingLine, QUA_WaveLength_No);
    storeCurve(outcome);
    // True only when the refit is rejected; an unchanged basis also gives false, with no refit.
    return outcome.status == CurveStatus::Rejected;
}

} // namespace halvex
