// The spectrum files that the curve windows read and write, through the data-file layer.
#include "documents/common/SpectrumFiles.h"

#include <algorithm>
#include <utility>

namespace halvex {
namespace {

// Reads a whole file of one type when its count fits a window; the count is checked before
// any record is read.
template <class Format>
bool ReadWithinLimit(const OpenedFile &source, DataFileContents<Format> &out)
{
    TypedDataFile<Format> file;
    DataFileContents<Format> read;
    if (!file.Open(source, read.param) || read.param.RecordNo < 0 || read.param.RecordNo > kMaxSpectrumPoints
        || !file.ReadRecords(read.param.RecordNo, read.records))
        return false;
    out = std::move(read);
    return true;
}

} // namespace

bool ReadWlsScan(const OpenedFile &source, WlsScan &scan)
{
    return ReadWithinLimit(source, scan);
}

bool WriteWlsScan(const QString &path, const WlsScan &scan)
{
    if (path.isEmpty() || scan.records.size() > size_t(kMaxSpectrumPoints))
        return false;
    WlsScan out = scan;
    out.param.RecordNo = int32_t(scan.records.size());
    return WlsFileWriteAll(path, out, WriteMode::ReplaceExisting);
}

bool ReadProcessedSpectrumPrefix(const OpenedFile &source, ProcessedSpectrum &spectrum)
{
    WlsFile2 file;
    ProcessedSpectrum read;
    if (!file.Open(source, read.param) || read.param.RecordNo < 0 || read.param.RecordNo > kMaxSpectrumPoints)
        return false;
    const int64_t whole = std::max<int64_t>(0, (file.Length() - WlsFile2::kFirstRecordOffset) / WlsFile2::kRecordSize);
    if (!file.ReadRecords(std::min<int64_t>(read.param.RecordNo, whole), read.records))
        return false;
    spectrum = std::move(read);
    return true;
}

bool ReadTimeScan(const OpenedFile &source, TsFileContents &scan)
{
    return ReadWithinLimit(source, scan);
}

} // namespace halvex
