/*
 * Converts a quantitation document's state into the contents of its file and back, and compares
 * two states by the bytes they would be written as. A single field list, EachSharedField, drives
 * both directions, so a field added there is both written and read. Reading first checks the
 * file's counts and codes with Fits before it changes the document. It then fills in what the
 * document derives: the weighting factors, the blank wavelengths and the sample records.
 */
#include "documents/quantitation/QuaDocumentFile.h"

#include "datafiles/CodePage.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaFileFactors.h"

#include <QByteArray>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kStandards = QuaStandardTable::kEntries;
constexpr int kAbsValues = QuaStandardTable::kAbsValues;

bool Fits(const QuaFileContents &file)
{
    const QuaFileParam &p = file.param;
    // Checked before anything is copied, so a refused file leaves the document as it was. RecordNo
    // must also agree with the number of records actually read.
    return p.StdCount >= 0 && p.StdCount <= QuaStandardTable::kMaxInUse && p.SampleNO >= 0
           && p.SampleNO <= QuaStandardTable::kMaxInUse && (p.WaveLengthNo == 1 || p.WaveLengthNo == 2)
           && p.FittingLine >= 0 && p.FittingLine <= 3 && p.RecordNo >= 0
           && size_t(p.RecordNo) == file.records.size();
}

// Calls pair(document field, file field) for every field that the document and the file hold
// alike: one list serves writing and reading.
template <typename Doc, typename Param, typename Pair>
void EachSharedField(Doc &doc, Param &p, Pair pair)
{
    for (int j = 0; j < kStandards; ++j) {
        const size_t s = size_t(j);
        pair(doc.StdName[s], p.StdName[s]);
        for (int k = 0; k < kAbsValues; ++k)
            pair(doc.StdAbs[size_t(k)][s], p.StdAbs[size_t(k + kAbsValues * j)]);
        pair(doc.StdAbsMeasured[s], p.StdAbsMeasured[s]);
        pair(doc.StdConc[s], p.StdConc[s]);
        pair(doc.StdConcEntered[s], p.StdConcEntered[s]);
        pair(doc.StdNote[s], p.StdNote[s]);
    }
    pair(doc.StdCount, p.StdCount);
    pair(doc.QUA_FittingLine, p.FittingLine);
    pair(doc.QUA_SampleNO, p.SampleNO);
    pair(doc.QUA_Sample_K0, p.SampleK0);
    pair(doc.QUA_Sample_K1, p.SampleK1);
    pair(doc.QUA_Sample_K2, p.SampleK2);
    pair(doc.QUA_Sample_K3, p.SampleK3);
    pair(doc.QUA_Sample_R, p.SampleR);
    pair(doc.QUA_Sample_Enabled, p.SampleEnabled);
    pair(doc.QUA_Curve_Item, p.CurveItem);
    pair(doc.QUA_Curve_K0, p.CurveK0);
    pair(doc.QUA_Curve_K1, p.CurveK1);
    pair(doc.QUA_Curve_K2, p.CurveK2);
    pair(doc.QUA_Curve_K3, p.CurveK3);
    pair(doc.QUA_ConcUnit, p.ConcUnit);
    pair(doc.QUA_WaveLength_No, p.WaveLengthNo);
    // Three wavelength, blank energy, dark energy and gain slots are copied each way.
    for (size_t i = 0; i < 3; ++i) {
        pair(doc.MethodWaveLength[i], p.WaveLength[i]);
        pair(doc.Blanks[i].referenceEnergy, p.BlankEnergy[i]);
        pair(doc.Blanks[i].darkEnergy, p.DarkEnergy[i]);
        pair(doc.Blanks[i].gain, p.Gain[i]);
    }
    pair(doc.AxisAbsMax, p.AxisAbsMax);
    pair(doc.AxisAbsMin, p.AxisAbsMin);
    pair(doc.AxisConcMax, p.AxisConcMax);
    pair(doc.AxisConcMin, p.AxisConcMin);
}

// The bytes the file's parameter block and records are written as.
QByteArray FileBytes(const QuaFileContents &file)
{
    // Encoded in the user's code page: the parameter block first, then the records in order.
    CodePageText codePage(UserCodePage());
    QByteArray bytes = EncodeBlock(file.param, codePage);
    for (const QuaFileRecord &r : file.records)
        bytes += EncodeBlock(r, codePage);
    return bytes;
}

} // namespace

QuaFileContents QuaFileFromDocument(const QuaDocumentState &doc)
{
    QuaFileContents file;
    QuaFileParam &p = file.param;
    // The arguments come as (document, file), so this assigns the file from the document; reading
    // swaps the roles.
    EachSharedField(doc, p, [](const auto &from, auto &to) { to = from; });
    p.BlankDone = doc.blankServesMethod();
    // Must follow the shared copy, which also writes the standards' absorbances; stamped before
    // it, the factors would be overwritten.
    StampFactors(p, {doc.QUA_WavelengthPara1, doc.QUA_WavelengthPara2});
    // Clamped to 0 and the size of SampleRecords, so a negative or too large record number cannot
    // read past the list.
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
    EachSharedField(doc, p, [](auto &to, const auto &from) { to = from; });
    if (const std::optional<QuaFactors> factors = FactorsOfFile(file)) {
        doc.QUA_WavelengthPara1 = factors->factor1;
        doc.QUA_WavelengthPara2 = factors->factor2;
    }
    // The file keeps no blank's wavelength: a complete blank was taken at the method wavelengths.
    for (size_t i = 0; i < 2; ++i) {
        // The second blank counts as taken only for a two-wavelength method. A blank not taken
        // gets a default Blank's wavelength.
        const bool taken = p.BlankDone && (i == 0 || doc.twoWavelengths());
        doc.Blanks[i].waveLength = taken ? doc.MethodWaveLength[i] : Blank().waveLength;
    }
    doc.QUA_RecordNo = p.RecordNo;
    // One slot is kept beyond the last record, for the record under measurement.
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

bool SameFile(const QuaDocumentState &a, const QuaDocumentState &b)
{
    // Compares the encoded bytes, so fields the file does not hold, or texts that encode alike,
    // never tell two states apart.
    return FileBytes(QuaFileFromDocument(a)) == FileBytes(QuaFileFromDocument(b));
}

} // namespace halvex
