/*
 * Describes the multi-wavelength data file, type 4: a parameter block of wavelengths and
 * coefficients, then fixed-size records. Each FieldLayout lists its fields in file order, and
 * kSize must equal their packed total because TypedDataFile finds every record offset from it. The
 * macro gives the generic procedures MultiFile names.
 */
#pragma once

#include "datafiles/TypedDataFile.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// Multi-wavelength parameter block: up to 15 working wavelengths (element 15 unused, 0).
struct MulFileParam {
    static constexpr int kWavelengths = 16;

    std::array<double, kWavelengths> WaveLength{}; // nm
    std::array<double, kWavelengths> Parameter{};  // coefficient of each wavelength
    int32_t WorkWLNo = 0;                          // 1..15
    int32_t RecordNo = 0;
};

struct MulFileRecord {
    std::array<double, MulFileParam::kWavelengths> Abs{}; // at working wavelength k + 1
    double Result = 0;
    QString Name;
};

template <>
struct FieldLayout<MulFileParam> {
    static constexpr int kSize = 264;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Field(p.WaveLength);
        c.Field(p.Parameter);
        c.Field(p.WorkWLNo);
        c.Field(p.RecordNo);
    }
};

template <>
struct FieldLayout<MulFileRecord> {
    // 392 = 16 absorbances × 8 + Result 8 + 256 bytes for Name; the param block's 264 is 2 × 128 +
    // 4 + 4.
    static constexpr int kSize = 392;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.Abs);
        c.Field(r.Result);
        c.TextToZero(r.Name, 256, "Name");
    }
};

struct MultiFileFormat {
    static constexpr int32_t kFileType = 4;
    using Param = MulFileParam;
    using Record = MulFileRecord;
    // A RecordNo above kMaxSeriesRecords yields an empty count, so MultiFileReadAll refuses the
    // file.
    static std::optional<int64_t> RecordCount(const Param &p) { return SeriesRecordCount(p.RecordNo); }
};

// MultiFile, MultiFileContents, MultiFileCreate, MultiFileOpen, MultiFileReadRecord,
// MultiFileWriteRecord, MultiFileClose, MultiFileReadAll, MultiFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(MultiFile, MultiFileFormat)

} // namespace halvex
