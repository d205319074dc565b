#pragma once

#include "datafiles/TypedDataFile.h"

#include <cstdint>

namespace halvex {

// System-baseline parameter block; the maximum comes before the minimum.
struct BslFileParam {
    double MaxWL = 0;      // nm
    double MinWL = 0;      // nm
    double SaveDate = 0;   // day of saving as a date double (OleDate.h), no time of day
    int32_t PointCount = 0; // BslPointCount(MaxWL, MinWL) when written; not used when read
};

// One whole-nanometre point of the baseline.
struct BslFileRecord {
    double WaveLength = 0; // nm
    int32_t Gain = 0;
    int32_t Energy = 0;
};

template <>
struct FieldLayout<BslFileParam> {
    static constexpr int kSize = 28;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Field(p.MaxWL);
        c.Field(p.MinWL);
        c.Field(p.SaveDate);
        c.Field(p.PointCount);
    }
};

template <>
struct FieldLayout<BslFileRecord> {
    static constexpr int kSize = 16;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.WaveLength);
        c.Field(r.Gain);
        c.Field(r.Energy);
    }
};

// Points the program-wide baseline tables hold.
inline constexpr int kBslMaxPoints = 912;

// The PointCount written: MaxWL and MinWL each rounded (halves to even), difference plus 1.
// Empty when a limit is not finite or the count leaves 32 bits.
[[nodiscard]] std::optional<int64_t> BslPointCount(double maxWL, double minWL);
// The points read back: MaxWL - MinWL rounded (halves to even) plus 1. Empty when that is not
// a count from 1 to kBslMaxPoints: a file without a point is refused.
[[nodiscard]] std::optional<int64_t> BslReadPointCount(double maxWL, double minWL);

struct BslFileFormat {
    static constexpr int32_t kFileType = 6;
    using Param = BslFileParam;
    using Record = BslFileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return BslReadPointCount(p.MaxWL, p.MinWL); }
};

// BslFile, BslFileContents, BslFileCreate, BslFileOpen, BslFileReadRecord, BslFileWriteRecord,
// BslFileClose, BslFileReadAll, BslFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(BslFile, BslFileFormat)

} // namespace halvex
