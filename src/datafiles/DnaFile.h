/*
 * Declares the DNA/protein data file: a parameter block and fixed-size records, each described by
 * a FieldLayout whose Fields order is the byte order on disk. DnaFileFormat ties the two block
 * types to header type 5 and to the record count taken from RecordNo, for the procedures the macro
 * below generates.
 */
#pragma once

#include "datafiles/TypedDataFile.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// DNA/protein parameter block: wavelengths 0 and 1 analysis, 2 reference, 3 unused (0).
struct DnaFileParam {
    std::array<double, 4> WaveLength{}; // nm
    double F1 = 0;
    double F2 = 0;
    double F3 = 0;
    double F4 = 0;
    double ItemOption = 0; // preset of wavelengths and factors
    int32_t RecordNo = 0;
};

struct DnaFileRecord {
    QString Name;
    std::array<double, 4> Abs{}; // at WaveLength 0..2; element 3 unused (0)
    double DNA = 0;              // ug/ml
    double Protein = 0;          // ug/ml
    double Ratio = 0;
    QString Note;
};

template <>
struct FieldLayout<DnaFileParam> {
    // Nine doubles (four wavelengths and five factors) make 72 bytes, and the 4-byte record number
    // brings the total to 76.
    static constexpr int kSize = 76;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Field(p.WaveLength);
        c.Field(p.F1);
        c.Field(p.F2);
        c.Field(p.F3);
        c.Field(p.F4);
        c.Field(p.ItemOption);
        c.Field(p.RecordNo);
    }
};

template <>
struct FieldLayout<DnaFileRecord> {
    // Name takes 256 bytes, Abs 32, the three results 24 and Note 256, which makes 568.
    static constexpr int kSize = 568;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.TextToZero(r.Name, 256, "Name");
        c.Field(r.Abs);
        c.Field(r.DNA);
        c.Field(r.Protein);
        c.Field(r.Ratio);
        c.TextToZero(r.Note, 256, "Note");
    }
};

struct DnaFileFormat {
    static constexpr int32_t kFileType = 5;
    using Param = DnaFileParam;
    using Record = DnaFileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return SeriesRecordCount(p.RecordNo); }
};

// DnaFile, DnaFileContents, DnaFileCreate, DnaFileOpen, DnaFileReadRecord, DnaFileWriteRecord,
// DnaFileClose, DnaFileReadAll, DnaFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(DnaFile, DnaFileFormat)

} // namespace halvex
