#pragma once

#include "datafiles/WlsFile.h"

namespace halvex {

// One point of a processed spectrum, with %T and Abs already computed.
struct WlsV2FileRecord {
    double Trans = 0;      // %T
    double Abs = 0;
    double WaveLength = 0; // nm
};

template <>
struct FieldLayout<WlsV2FileRecord> {
    static constexpr int kSize = 24;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.Trans);
        c.Field(r.Abs);
        c.Field(r.WaveLength);
    }
};

// Processed-spectrum file: ".wls" like a wavelength scan, told apart by its type.
struct WlsFile2Format {
    static constexpr int32_t kFileType = 12;
    static constexpr int32_t kIntervalWL = 10; // IntervalWL that every processed spectrum carries
    using Param = WlsFileParam;
    using Record = WlsV2FileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return p.RecordNo; }
};

// WlsFile2, WlsFile2Contents, WlsFile2Create, WlsFile2Open, WlsFile2ReadRecord,
// WlsFile2WriteRecord, WlsFile2Close, WlsFile2ReadAll, WlsFile2WriteAll.
HALVEX_DATAFILE_PROCEDURES(WlsFile2, WlsFile2Format)

} // namespace halvex
