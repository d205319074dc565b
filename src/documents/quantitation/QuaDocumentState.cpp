/*
 * Implements the quantitation document state's operations: taking method settings, matching blanks
 * to the method's wavelengths, clamped counts, storing and checking the fitted curve, fitting the
 * plot axes and keeping the list of sample records. Curve checks fit the curve again from the
 * current standards instead of trusting stored flags alone.
 */
#include "documents/quantitation/QuaDocumentState.h"

#include "documents/quantitation/QuaCurveAxes.h"
#include "documents/quantitation/QuaSettings.h"

#include <algorithm>

namespace halvex {

void QuaDocumentState::applySettings(const QuaSettings &s)
{
    // Only method settings are taken; standards, fitted coefficients, records and axes stay as
    // they are.
    QUA_FittingLine = s.QUA_FittingLine;
    QUA_SampleNO = s.QUA_SampleNO;
    QUA_Curve_Item = s.QUA_Curve_Item;
    QUA_Curve_K0 = s.QUA_Curve_K0;
    QUA_Curve_K1 = s.QUA_Curve_K1;
    QUA_Curve_K2 = s.QUA_Curve_K2;
    QUA_Curve_K3 = s.QUA_Curve_K3;
    QUA_ConcUnit = s.QUA_ConcUnit;
    QUA_WaveLength_No = s.QUA_WaveLength_No;
    MethodWaveLength = s.MethodWaveLength;
    QUA_WavelengthPara1 = s.QUA_WavelengthPara1;
    QUA_WavelengthPara2 = s.QUA_WavelengthPara2;
    QUA_WavelengthPara3 = s.QUA_WavelengthPara3;
}

void QuaDocumentState::keepBlanksForMethod()
{
    // A copy is searched so that a blank moved into slot 0 cannot be found again for slot 1.
    // Example: if Blanks[0] serves the second method wavelength and Blanks[1] the first, the two
    // swap. A wavelength that no blank serves keeps its slot unchanged.
    const std::array<Blank, 2> held{Blanks[0], Blanks[1]};
    for (size_t i = 0; i < held.size(); ++i) {
        const auto serving = std::find_if(held.begin(), held.end(),
                                          [&](const Blank &blank) { return blank.serves(MethodWaveLength[i]); });
        if (serving != held.end())
            Blanks[i] = *serving;
    }
}

int QuaDocumentState::standardsInUse() const
{
    return std::clamp(int(StdCount), 0, QuaStandardTable::kMaxInUse);
}

int16_t QuaDocumentState::standardsOfMethod() const
{
    return int16_t(std::clamp(QUA_SampleNO, 0, QuaStandardTable::kMaxInUse));
}

double QuaDocumentState::ConcFromAbs(double absorbance) const
{
    return halvex::ConcFromAbs(absorbance, QUA_FittingLine, QUA_Curve_Item, fitted(), entered());
}

bool QuaDocumentState::storeCurve(const CurveOutcome &outcome)
{
    // An unknown method stores nothing and returns false.
    if (outcome.status == CurveStatus::UnknownMethod)
        return false;
    setFittedCurve(outcome.fit, outcome.status == CurveStatus::Accepted);
    // An incomplete fit is still stored, disabled, yet reported as false. A rejected fit is stored
    // disabled and reported as true.
    return outcome.status != CurveStatus::Incomplete;
}

void QuaDocumentState::setFittedCurve(const FitResult &fit, bool valid)
{
    QUA_Sample_K0 = fit.k.K0;
    QUA_Sample_K1 = fit.k.K1;
    QUA_Sample_K2 = fit.k.K2;
    QUA_Sample_K3 = fit.k.K3;
    QUA_Sample_R = fit.r;
    QUA_Sample_Enabled = valid;
}

bool QuaDocumentState::curveFitted() const
{
    // The curve is fitted again from the current standards on each call, and only when it is
    // enabled.
    return QUA_Sample_Enabled
           && halvex::CreateCurve(*this, StdCount, QUA_FittingLine, QUA_WaveLength_No).status == CurveStatus::Accepted;
}

bool QuaDocumentState::fitRejected() const
{
    // Curve item 2, or having no standards, is never reported as rejected.
    if (QUA_Curve_Item == 2 || standardsInUse() == 0)
        return false;
    const CurveStatus status = halvex::CreateCurve(*this, StdCount, QUA_FittingLine, QUA_WaveLength_No).status;
    return status == CurveStatus::Rejected || (status == CurveStatus::Accepted && !QUA_Sample_Enabled);
}

bool QuaDocumentState::UpdateCurveAxes(AxesCover cover)
{
    double absTop = 0, concTop = 0;
    // For curve item 2 the axes cover absorbance up to 3.0 and the concentration the curve gives
    // there.
    if (QUA_Curve_Item == 2) {
        absTop = NiceCeiling(3.0);
        concTop = NiceCeiling(ConcFromAbs(3.0));
    } else {
        absTop = NiceCeiling(MaxStandardAbs(*this, StdCount, QUA_WaveLength_No));
        double c = MaxStandardConc(*this, StdCount);
        const double atAxisEnd = ConcFromAbs(absTop);
        // Example: standards reaching 5 while the curve gives 6.3 at absTop raise c to 6.3 before
        // it is rounded up. A NaN from the curve fails the comparison and is ignored.
        if (cover == AxesCover::StandardsAndCurve && c < atAxisEnd)
            c = atAxisEnd;
        concTop = NiceCeiling(c);
    }
    // A zero top returns false and leaves all four limits untouched.
    if (absTop == 0 || concTop == 0)
        return false;
    AxisConcMax = concTop;
    AxisConcMin = AxisFloor();
    AxisAbsMax = absTop;
    AxisAbsMin = AxisFloor();
    return true;
}

QuaSampleRecord &QuaDocumentState::recordUnderMeasurement()
{
    const size_t n = size_t(std::max(QUA_RecordNo, 0));
    // Makes slot n and one slot beyond it exist; a negative record number uses slot 0. The
    // returned reference is invalidated by any later resize of SampleRecords.
    if (SampleRecords.size() < n + 2)
        SampleRecords.resize(n + 2);
    return SampleRecords[n];
}

void QuaDocumentState::removeRecord(int index)
{
    // Limited to the list size, so a record number larger than the list cannot be read past.
    const int inUse = std::min<int>(QUA_RecordNo, int(SampleRecords.size()));
    if (index < 0 || index >= inUse)
        return;
    // Example: with 3 records, removing record 0 moves 1 to 0 and 2 to 1, clears slot 2 and leaves
    // 2 records.
    for (int i = index; i < inUse - 1; ++i) {
        QuaSampleRecord &to = SampleRecords[size_t(i)];
        const QuaSampleRecord &from = SampleRecords[size_t(i) + 1];
        to.Name = from.Name;
        to.Abs[0] = from.Abs[0];
        to.Abs[1] = from.Abs[1];
        to.Abs[2] = from.Abs[2];
        to.Conc = from.Conc;
        to.Note = from.Note;
    }
    // The place left behind is the next record under measurement: it starts empty, not with
    // the name and note of a sample that is no longer there.
    SampleRecords[size_t(inUse - 1)] = QuaSampleRecord{};
    --QUA_RecordNo;
}

} // namespace halvex
