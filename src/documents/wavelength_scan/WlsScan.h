#pragma once

#include "datafiles/WlsFile.h"

#include <QString>

namespace halvex {

// A wavelength-scan file in memory: its parameter block and its point records.
using WlsScan = WlsFileContents;

// A window holds at most this many points.
constexpr int kWlsMaxPoints = 10001;

// Reads a wavelength-scan file. False (and `scan` untouched) when the file is missing, its
// header is not that of a wavelength-scan file, its count lies outside 0..10001 or it holds
// fewer records than it announces.
[[nodiscard]] bool ReadWlsScan(const QString &path, WlsScan &scan);

// Writes the scan (its count taken from the records), replacing an existing file only when
// the whole write succeeded. False when anything could not be written; the old file is kept.
[[nodiscard]] bool WriteWlsScan(const QString &path, const WlsScan &scan);

} // namespace halvex
