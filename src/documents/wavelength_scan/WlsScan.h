#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

// The parameter block of a wavelength-scan file as the document uses it.
struct WlsScanParam {
    double StartWL = 0, EndWL = 0;
    double AbsTop = 0, AbsBottom = 0;
    double TransTop = 0, TransBottom = 0;
    int32_t EnergyTop = 0, EnergyBottom = 0;
    int32_t Amp = 0, Filter = 0, Lamp = 0;
    int32_t IntervalWL = 0;
    int32_t RecordNo = 0;
    int32_t DisplayMode = 1;
};

// One stored point: three energies, the wavelength in nm and the gain index.
struct WlsScanPoint {
    int32_t SampleEnergy = 0;
    int32_t RefEnergy = 0;
    int32_t DarkEnergy = 0;
    double WaveLength = 0;
    int32_t Gain = 0;
};

// A window holds at most this many points.
constexpr int kWlsMaxPoints = 10001;

struct WlsScan {
    WlsScanParam param;
    std::vector<WlsScanPoint> points; // param.RecordNo entries
};

// Reads a wavelength-scan file. False (and `scan` untouched) when the file is missing, its
// header is not that of a wavelength-scan file, its count lies outside 0..10001 or it holds
// fewer records than it announces.
[[nodiscard]] bool ReadWlsScan(const QString &path, WlsScan &scan);

// Writes a new wavelength-scan file, replacing the target only when the whole write
// succeeded. False when anything could not be written; an existing file is then kept.
[[nodiscard]] bool WriteWlsScan(const QString &path, const WlsScan &scan);

} // namespace halvex
