#include "documents/quantitation/QuaDocumentFile.h"

#include "documents/quantitation/QuaDocumentState.h"

#include <algorithm>

namespace halvex {
namespace {

constexpr int kStandards = QuaStandardTable::kEntries;
constexpr int kAbsValues = QuaStandardTable::kAbsValues;

bool Fits(const QuaFileContents &file)
{
    const QuaFileParam &p = file.param;
    return p.StdCount >= 0 && p.StdCount <= QuaStandardTable::kMaxInUse && p.SampleNO >= 0
           && p.SampleNO <= QuaStandardTable::kMaxInUse && (p.WaveLengthNo == 1 || p.WaveLengthNo == 2)
           && p.FittingLine >= 0 && p.FittingLine <= 3 && p.RecordNo >= 0
           && size_t(p.RecordNo) == file.records.size();
}

} // namespace

QuaFileContents QuaFileFromDocument(const QuaDocumentState &doc)
{
    QuaFileContents file;
    QuaFileParam &p = file.param;
    for (int j = 0; j < kStandards; ++j) {
        const size_t s = size_t(j);
        p.StdName[s] = doc.StdName[s];
        for (int k = 0; k < kAbsValues; ++k)
            p.StdAbs[size_t(k + kAbsValues * j)] = doc.StdAbs[size_t(k)][s];
        p.StdAbsMeasured[s] = doc.StdAbsMeasured[s];
        p.StdConc[s] = doc.StdConc[s];
        p.StdConcEntered[s] = doc.StdConcEntered[s];
        p.StdNote[s] = doc.StdNote[s];
    }
    p.StdCount = doc.StdCount;
    p.FittingLine = doc.QUA_FittingLine;
    p.SampleNO = doc.QUA_SampleNO;
    p.SampleK0 = doc.QUA_Sample_K0;
    p.SampleK1 = doc.QUA_Sample_K1;
    p.SampleK2 = doc.QUA_Sample_K2;
    p.SampleK3 = doc.QUA_Sample_K3;
    p.SampleR = doc.QUA_Sample_R;
    p.SampleEnabled = doc.QUA_Sample_Enabled;
    p.CurveItem = doc.QUA_Curve_Item;
    p.CurveK0 = doc.QUA_Curve_K0;
    p.CurveK1 = doc.QUA_Curve_K1;
    p.CurveK2 = doc.QUA_Curve_K2;
    p.CurveK3 = doc.QUA_Curve_K3;
    p.ConcUnit = doc.QUA_ConcUnit;
    p.WaveLengthNo = doc.QUA_WaveLength_No;
    for (size_t i = 0; i < 3; ++i) {
        p.WaveLength[i] = doc.MethodWaveLength[i];
        p.BlankEnergy[i] = doc.BlankEnergy[i];
        p.DarkEnergy[i] = doc.DarkEnergy[i];
        p.Gain[i] = doc.BlankGain[i];
    }
    p.BlankDone = doc.BlankDone;
    p.AxisAbsMax = doc.AxisAbsMax;
    p.AxisAbsMin = doc.AxisAbsMin;
    p.AxisConcMax = doc.AxisConcMax;
    p.AxisConcMin = doc.AxisConcMin;
    const int count = std::max(0, std::min<int>(doc.QUA_RecordNo, int(doc.SampleRecords.size())));
    p.RecordNo = count;
    file.records.resize(size_t(count));
    for (size_t i = 0; i < file.records.size(); ++i) {
        const QuaSampleRecord &r = doc.SampleRecords[i];
        file.records[i] = {r.Name, {r.Abs[0], r.Abs[1], r.Abs[2], r.Abs[3]}, r.Conc, r.Note};
    }
    return file;
}

bool QuaDocumentFromFile(const QuaFileContents &file, QuaDocumentState &doc)
{
    if (!Fits(file))
        return false;
    const QuaFileParam &p = file.param;
    for (int j = 0; j < kStandards; ++j) {
        const size_t s = size_t(j);
        doc.StdName[s] = p.StdName[s];
        for (int k = 0; k < kAbsValues; ++k)
            doc.StdAbs[size_t(k)][s] = p.StdAbs[size_t(k + kAbsValues * j)];
        doc.StdAbsMeasured[s] = p.StdAbsMeasured[s];
        doc.StdConc[s] = p.StdConc[s];
        doc.StdConcEntered[s] = p.StdConcEntered[s];
        doc.StdNote[s] = p.StdNote[s];
    }
    doc.StdCount = p.StdCount;
    doc.QUA_FittingLine = p.FittingLine;
    doc.QUA_SampleNO = p.SampleNO;
    doc.QUA_Sample_K0 = p.SampleK0;
    doc.QUA_Sample_K1 = p.SampleK1;
    doc.QUA_Sample_K2 = p.SampleK2;
    doc.QUA_Sample_K3 = p.SampleK3;
    doc.QUA_Sample_R = p.SampleR;
    doc.QUA_Sample_Enabled = p.SampleEnabled;
    doc.QUA_Curve_Item = p.CurveItem;
    doc.QUA_Curve_K0 = p.CurveK0;
    doc.QUA_Curve_K1 = p.CurveK1;
    doc.QUA_Curve_K2 = p.CurveK2;
    doc.QUA_Curve_K3 = p.CurveK3;
    doc.QUA_ConcUnit = p.ConcUnit;
    doc.QUA_WaveLength_No = p.WaveLengthNo;
    for (size_t i = 0; i < 3; ++i) {
        doc.MethodWaveLength[i] = p.WaveLength[i];
        doc.BlankEnergy[i] = p.BlankEnergy[i];
        doc.DarkEnergy[i] = p.DarkEnergy[i];
        doc.BlankGain[i] = p.Gain[i];
    }
    doc.BlankDone = p.BlankDone;
    doc.AxisAbsMax = p.AxisAbsMax;
    doc.AxisAbsMin = p.AxisAbsMin;
    doc.AxisConcMax = p.AxisConcMax;
    doc.AxisConcMin = p.AxisConcMin;
    doc.QUA_RecordNo = p.RecordNo;
    if (doc.SampleRecords.size() < file.records.size() + 1)
        doc.SampleRecords.resize(file.records.size() + 1);
    for (size_t i = 0; i < file.records.size(); ++i) {
        const QuaFileRecord &r = file.records[i];
        QuaSampleRecord &to = doc.SampleRecords[i];
        to.Name = r.Name;
        for (size_t k = 0; k < 4; ++k)
            to.Abs[k] = r.Abs[k];
        to.Conc = r.Conc;
        to.Note = r.Note;
    }
    return true;
}

} // namespace halvex
