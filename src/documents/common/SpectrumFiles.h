#pragma once

#include "app/Settings.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile.h"
#include "datafiles/WlsFile2.h"

#include <QString>

namespace halvex {

// A wavelength-scan file in memory: its parameter block and its measured point records.
using WlsScan = WlsFileContents;

// A processed-spectrum file in memory: the same parameter block, points with %T and Abs.
using ProcessedSpectrum = WlsFile2Contents;

// The last wavelength-scan file opened or saved: the wavelength-scan window writes it, the
// processing windows' file dialogs start there.
inline constexpr PlainKey WlsFilePathKey{"WaveLength Scanning", "File Path"};

// A curve window holds at most this many points.
constexpr int kMaxSpectrumPoints = 10001;

// Reads a wavelength-scan file. False (and `scan` untouched) when the file is missing, its
// header is not that of a wavelength-scan file, its count lies outside 0..10001 or it holds
// fewer records than it announces.
[[nodiscard]] bool ReadWlsScan(const OpenedFile &source, WlsScan &scan);

// Writes the scan (its count taken from the records), replacing an existing file only when
// the whole write succeeded. False when anything could not be written; the old file is kept.
[[nodiscard]] bool WriteWlsScan(const QString &path, const WlsScan &scan);

// Reads what a processed-spectrum file holds: its parameter block and, in order, the records
// that lie whole in the file, fewer than its count when the file ends early. False (and
// `spectrum` untouched) when the file is missing, its header is refused or its count lies
// outside 0..10001.
[[nodiscard]] bool ReadProcessedSpectrumPrefix(const OpenedFile &source, ProcessedSpectrum &spectrum);

// Reads a time-scan file under the same checks as ReadWlsScan; `scan` is untouched on failure.
[[nodiscard]] bool ReadTimeScan(const OpenedFile &source, TsFileContents &scan);

} // namespace halvex
