// The one place where the wavelength-scan document meets the data-file layer.
#include "documents/wavelength_scan/WlsScan.h"

namespace halvex {

bool ReadWlsScan(const QString &path, WlsScan &scan)
{
    if (path.isEmpty())
        return false;
    std::optional<WlsFileContents> read = WlsFileReadAll(path);
    // A count outside 0..kWlsMaxPoints rejects the file. scan is assigned only after every check,
    // so it stays untouched on failure.
    if (!read || read->param.RecordNo < 0 || read->param.RecordNo > kWlsMaxPoints)
        return false;
    scan = std::move(*read);
    return true;
}

bool WriteWlsScan(const QString &path, const WlsScan &scan)
{
    if (path.isEmpty() || scan.records.size() > size_t(kWlsMaxPoints))
        return false;
    WlsScan out = scan;
    // The count is rewritten from the records, so a stale RecordNo in the caller's param block
    // cannot disagree with them; the copy leaves the caller's scan unchanged.
    out.param.RecordNo = int32_t(scan.records.size());
    return WlsFileWriteAll(path, out, WriteMode::ReplaceExisting);
}

} // namespace halvex
