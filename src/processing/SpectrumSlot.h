#pragma once

#include "processing/SpectrumArrays.h"

#include <QString>

#include <functional>

namespace halvex {

// The points of a wavelength-scan file as the arithmetic and compare windows hold them: the
// file's wavelengths in its order, %T and Abs from the energies, unsmoothed. False, and `points`
// untouched, when the file cannot be read whole (see ReadWlsScan).
[[nodiscard]] bool ReadScanPoints(const QString &path, SpectrumArrays &points);

// One file slot read again after its settings dialog closed: an empty path empties the slot;
// a file that cannot be read is reported and the slot falls back to its previous file, read
// again, or, when that fails too (reported as well), to no file and no points. True when the
// slot holds a file afterwards.
bool ReloadSlot(QString &path, SpectrumArrays &points, const QString &newPath,
                const std::function<void(const QString &failedPath)> &reportFailure);

} // namespace halvex
