/*
 * Reads a wavelength-scan file into the per-point arrays, and refills a file slot with fallback.
 * ReadScanPoints builds the arrays in a local and moves them into the caller's only once the file
 * has been read. ReloadSlot uses it on the new path first, then on the slot's previous path, and
 * empties both path and points when neither reads.
 */
#include "processing/SpectrumSlot.h"

#include "documents/common/PhotometricArrays.h"
#include "documents/common/SpectrumFiles.h"

#include <utility>

namespace halvex {

bool ReadScanPoints(const QString &path, SpectrumArrays &points)
{
    WlsScan scan;
    if (!ReadWlsScan(path, scan))
        return false;
    std::vector<int32_t> sample, reference, dark;
    SpectrumArrays read;
    for (const WlsFileRecord &r : scan.records) {
        read.wavelength.push_back(r.WaveLength);
        sample.push_back(r.SampleEnergy);
        reference.push_back(r.ReferenceEnergy);
        dark.push_back(r.DarkEnergy);
    }
    // The final false argument is passed on as is to ComputePhotometry.
    PhotometricArrays photometry = ComputePhotometry(sample, reference, dark, false);
    read.trans = std::move(photometry.trans);
    read.abs = std::move(photometry.abs);
    points = std::move(read);
    return true;
}

bool ReloadSlot(QString &path, SpectrumArrays &points, const QString &newPath,
                const std::function<void(const QString &failedPath)> &reportFailure)
{
    if (!newPath.isEmpty()) {
        if (ReadScanPoints(newPath, points)) {
            path = newPath;
            return true;
        }
        reportFailure(newPath);
        // The old points still stand after the failed read, but the previous file is read again so
        // that the slot matches its file as it is now.
        if (!path.isEmpty()) {
            if (ReadScanPoints(path, points))
                return true;
            reportFailure(path);
        }
    }
    // Reached on an empty new path as well as when both reads fail.
    path.clear();
    points = SpectrumArrays();
    return false;
}

} // namespace halvex
