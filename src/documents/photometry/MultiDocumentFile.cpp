/*
 * Converts between the working set-up with its records and the ".mul" file contents. Fifteen
 * wavelength and coefficient slots are copied each way, and every record's sixteenth absorbance
 * slot is set to 0.
 */
#include "documents/photometry/MultiDocumentFile.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace halvex {

bool WriteMultiDocumentFile(const QString &path, const MultiSetup &setup, const std::vector<MulFileRecord> &records,
                            LostCharacters *lost)
{
    // The file stores the record count as int32_t, so a longer list is refused before anything is
    // written.
    if (records.size() > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    constexpr size_t kStored = kMultiMaxWorkWavelengths;
    MultiFileContents out;
    std::copy_n(setup.WorkWaveLength.begin(), kStored, out.param.WaveLength.begin());
    std::copy_n(setup.WorkParameter.begin(), kStored, out.param.Parameter.begin());
    out.param.WorkWLNo = setup.MULTI_WorkWLNo;
    out.param.RecordNo = int32_t(records.size());
    out.records = records;
    // Only the copy is changed, so the caller's records keep whatever their sixteenth slot held.
    for (MulFileRecord &r : out.records)
        r.Abs[kStored] = 0;
    return MultiFileWriteAll(path, out, WriteMode::ReplaceExisting, lost);
}

bool ReadMultiDocumentFile(const OpenedFile &source, MultiSetup &setup, std::vector<MulFileRecord> &records)
{
    std::optional<MultiFileContents> in = MultiFileReadAll(source);
    // The working count is checked before setup is touched, so a refusal leaves both outputs as
    // they were.
    if (!in || in->param.WorkWLNo < 0 || in->param.WorkWLNo > kMultiMaxWorkWavelengths)
        return false;
    constexpr size_t kStored = kMultiMaxWorkWavelengths;
    std::copy_n(in->param.WaveLength.begin(), kStored, setup.WorkWaveLength.begin());
    std::copy_n(in->param.Parameter.begin(), kStored, setup.WorkParameter.begin());
    setup.MULTI_WorkWLNo = in->param.WorkWLNo;
    for (MulFileRecord &r : in->records)
        r.Abs[kStored] = 0;
    // The records are replaced only after every check has passed.
    records = std::move(in->records);
    return true;
}

} // namespace halvex
