#pragma once

#include "app/Blank.h"
#include "datafiles/TsFile.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

// What a time-scan file keeps of its document: the plan its points were read with (wavelength,
// interval, the time range they were planned over), the configured value scale (not a zoomed
// view), the blank and the raw points; absorbance and transmittance are computed again from them.
struct TimeScanFileData {
    double WorkWL = 0;                            // nm
    double TS_StartSecond = 0, TS_EndSecond = 0;  // stored as whole seconds, halves to even
    int32_t IntervalSecond = 0;                   // interval index 0..9
    int16_t DisplayMode = 0;
    double TS_AbsBottom = 0, TS_AbsTop = 0;
    double TS_TransBottom = 0, TS_TransTop = 0;
    Blank blank;                                  // stored with its gain
    std::vector<TisFileRecord> points;            // energy and time read of each point
};

// Writes the document's file, replacing an existing one only when the whole write succeeded.
// False when anything could not be written (the old file is then kept), when the document
// holds more points than a window can, or when its time range does not fit the file.
[[nodiscard]] bool WriteTimeScanFile(const QString &path, const TimeScanFileData &data);

// Reads a time-scan file into `data`, all or nothing: false (and `data` untouched) for a
// missing file, another type, a count outside 0..10001 or a file shorter than its count.
[[nodiscard]] bool ReadTimeScanFile(const OpenedFile &source, TimeScanFileData &data);

} // namespace halvex
