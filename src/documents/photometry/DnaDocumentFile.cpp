/*
 * Converts a DNA/protein document's set-up and records to and from the .dna file contents. Writing
 * fills the file's parameter block from the set-up and copies the records; reading does the
 * reverse. Both directions set each record's fourth absorbance to 0.
 */
#include "documents/photometry/DnaDocumentFile.h"

#include <limits>
#include <utility>

namespace halvex {

bool WriteDnaDocumentFile(const QString &path, const DnaSetup &setup, const std::vector<DnaFileRecord> &records,
                          LostCharacters *lost)
{
    // The file stores the record count as an int32_t, so a list longer than that can hold is
    // refused before anything is written.
    if (records.size() > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    DnaFileContents out;
    DnaFileParam &p = out.param;
    p.WaveLength = {setup.AnalysisWaveLength[0], setup.AnalysisWaveLength[1], setup.AnalysisWaveLength[2], 0.0};
    p.F1 = setup.DNA_F1;
    p.F2 = setup.DNA_F2;
    p.F3 = setup.DNA_F3;
    p.F4 = setup.DNA_F4;
    p.ItemOption = setup.DNA_Option;
    p.RecordNo = int32_t(records.size());
    out.records = records;
    // Only the copy in `out` is changed; the caller's records keep their fourth absorbance.
    for (DnaFileRecord &r : out.records)
        r.Abs[3] = 0;
    return DnaFileWriteAll(path, out, WriteMode::ReplaceExisting, lost);
}

bool ReadDnaDocumentFile(const OpenedFile &source, DnaSetup &setup, std::vector<DnaFileRecord> &records)
{
    std::optional<DnaFileContents> in = DnaFileReadAll(source);
    if (!in)
        return false;
    const DnaFileParam &p = in->param;
    for (size_t k = 0; k < 3; ++k)
        setup.AnalysisWaveLength[k] = p.WaveLength[k];
    setup.DNA_F1 = p.F1;
    setup.DNA_F2 = p.F2;
    setup.DNA_F3 = p.F3;
    setup.DNA_F4 = p.F4;
    setup.DNA_Option = p.ItemOption;
    for (DnaFileRecord &r : in->records)
        r.Abs[3] = 0;
    // The set-up fields above are changed only after a successful read. Moving hands the read
    // records to the caller without copying them.
    records = std::move(in->records);
    return true;
}

} // namespace halvex
