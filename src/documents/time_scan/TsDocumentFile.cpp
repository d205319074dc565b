/*
 * Converts between the document's TimeScanFileData and the time-scan file layout. The writer fills
 * a TisFileParam header field by field, with the planned times rounded to whole seconds, and
 * passes header and records to TsFileWriteAll. The reader does the reverse once ReadTimeScan
 * succeeds, rebuilding the blank from the stored energies and gain.
 */
#include "documents/time_scan/TsDocumentFile.h"

#include "documents/common/SpectrumFiles.h"

#include <cmath>
#include <limits>
#include <utility>

namespace halvex {
namespace {

// Out-of-range or NaN seconds return false and leave `out` untouched; for example 2.5 gives 2 and
// 3.5 gives 4.
bool ToWholeSecond(double seconds, int32_t &out)
{
    const double r = std::nearbyint(seconds); // halves to even
    if (!(r >= double(std::numeric_limits<int32_t>::min()) && r <= double(std::numeric_limits<int32_t>::max())))
        return false;
    out = int32_t(r);
    return true;
}

} // namespace

bool WriteTimeScanFile(const QString &path, const TimeScanFileData &data)
{
    // These checks come before any field is converted, so a refused write touches no file.
    if (path.isEmpty() || data.points.size() > size_t(kMaxSpectrumPoints))
        return false;
    TsFileContents out;
    TisFileParam &p = out.param;
    // A start or end beyond int32 refuses the whole write, not just that field.
    if (!ToWholeSecond(data.TS_StartSecond, p.StartSecond) || !ToWholeSecond(data.TS_EndSecond, p.EndSecond))
        return false;
    p.WorkWL = data.WorkWL;
    p.IntervalSecond = data.IntervalSecond;
    p.DisplayMode = data.DisplayMode;
    p.AbsBottom = data.TS_AbsBottom;
    p.AbsTop = data.TS_AbsTop;
    p.TransBottom = data.TS_TransBottom;
    p.TransTop = data.TS_TransTop;
    // The count fits int32 because the point count was limited to kMaxSpectrumPoints above.
    p.RecordNo = int32_t(data.points.size());
    p.Amp = data.blank.gain;
    p.FullEnergy = data.blank.referenceEnergy;
    p.BaseEnergy = data.blank.darkEnergy;
    out.records = data.points;
    return TsFileWriteAll(path, out, WriteMode::ReplaceExisting);
}

bool ReadTimeScanFile(const OpenedFile &source, TimeScanFileData &data)
{
    TsFileContents in;
    if (!ReadTimeScan(source, in))
        return false;
    const TisFileParam &p = in.param;
    TimeScanFileData read;
    read.WorkWL = p.WorkWL;
    read.TS_StartSecond = p.StartSecond;
    read.TS_EndSecond = p.EndSecond;
    read.IntervalSecond = p.IntervalSecond;
    read.DisplayMode = p.DisplayMode;
    read.TS_AbsBottom = p.AbsBottom;
    read.TS_AbsTop = p.AbsTop;
    read.TS_TransBottom = p.TransBottom;
    read.TS_TransTop = p.TransTop;
    read.blank = {p.FullEnergy, p.BaseEnergy, p.Amp, p.WorkWL}; // the points' blank, at their wavelength
    read.points = std::move(in.records);
    // Everything is filled into a local copy that is moved into `data` only after the read
    // succeeded, so a failed read leaves `data` as it was.
    data = std::move(read);
    return true;
}

} // namespace halvex
