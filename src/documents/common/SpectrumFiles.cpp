// The spectrum files that the curve windows read and write, through the data-file layer.
#include "documents/common/SpectrumFiles.h"

#include <optional>

namespace halvex {
namespace {

// Reads a whole file of one type and takes it only when its count fits a window.
template <class Contents, class ReadAll>
bool ReadWithinLimit(const QString &path, Contents &out, ReadAll readAll)
{
    if (path.isEmpty())
        return false;
    std::optional<Contents> read = readAll(path);
    if (!read || read->param.RecordNo < 0 || read->param.RecordNo > kMaxSpectrumPoints)
        return false;
    out = std::move(*read);
    return true;
}

} // namespace

bool ReadWlsScan(const QString &path, WlsScan &scan)
{
    return ReadWithinLimit(path, scan, [](const QString &p) { return WlsFileReadAll(p); });
}

bool WriteWlsScan(const QString &path, const WlsScan &scan)
{
    if (path.isEmpty() || scan.records.size() > size_t(kMaxSpectrumPoints))
        return false;
    WlsScan out = scan;
    out.param.RecordNo = int32_t(scan.records.size());
    return WlsFileWriteAll(path, out, WriteMode::ReplaceExisting);
}

bool ReadProcessedSpectrum(const QString &path, ProcessedSpectrum &spectrum)
{
    return ReadWithinLimit(path, spectrum, [](const QString &p) { return WlsFile2ReadAll(p); });
}

} // namespace halvex
