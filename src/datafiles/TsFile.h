#pragma once

#include "datafiles/TypedDataFile.h"

#include <cstdint>

namespace halvex {

// Time-scan parameter block. DisplayMode is 16-bit, so the fields after it sit at odd
// multiples of 2 in the file.
struct TisFileParam {
    double WorkWL = 0;          // nm
    int32_t StartSecond = 0;    // s
    int32_t EndSecond = 0;      // s
    int32_t IntervalSecond = 0; // index 0..9: 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30, 60 s
    int16_t DisplayMode = 0;    // 1 absorbance, 2 transmittance
    double AbsBottom = 0;
    double AbsTop = 0;
    double TransBottom = 0;     // %T
    double TransTop = 0;        // %T
    int32_t RecordNo = 0;
    int32_t Amp = 0;            // gain index of the blank
    int32_t FullEnergy = 0;     // reference (100 %T) energy of the blank
    int32_t BaseEnergy = 0;     // dark (0 %T) energy at that gain
};

struct TisFileRecord {
    int32_t Energy = 0;
    double Time = 0; // s
};

template <>
struct FieldLayout<TisFileParam> {
    static constexpr int kSize = 70;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Field(p.WorkWL);
        c.Field(p.StartSecond);
        c.Field(p.EndSecond);
        c.Field(p.IntervalSecond);
        c.Field(p.DisplayMode);
        c.Field(p.AbsBottom);
        c.Field(p.AbsTop);
        c.Field(p.TransBottom);
        c.Field(p.TransTop);
        c.Field(p.RecordNo);
        c.Field(p.Amp);
        c.Field(p.FullEnergy);
        c.Field(p.BaseEnergy);
    }
};

template <>
struct FieldLayout<TisFileRecord> {
    static constexpr int kSize = 12;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.Energy);
        c.Field(r.Time);
    }
};

struct TsFileFormat {
    static constexpr int32_t kFileType = 2;
    using Param = TisFileParam;
    using Record = TisFileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return p.RecordNo; }
};

// TsFile, TsFileContents, TsFileCreate, TsFileOpen, TsFileReadRecord, TsFileWriteRecord,
// TsFileClose, TsFileReadAll, TsFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(TsFile, TsFileFormat)

} // namespace halvex
