/*
 * Describes the quantitation data file, type 1. Its parameter block holds up to 21 standards with
 * their absorbances, concentrations and notes, the fitted and entered curve coefficients,
 * wavelengths, energies and axis ranges. Fixed-size records, one per measured sample, follow the
 * block. Each FieldLayout lists fields in file order, and the codec walks that list, so moving a
 * line shifts every later field's bytes. The macro gives the generic procedures QuaFile names, and
 * QuaFileReadAll reads RecordNo records after the block.
 */
#pragma once

#include "datafiles/TypedDataFile.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// Quantitation parameter block: the table of standards (index j = 0..20) and the method.
struct QuaFileParam {
    static constexpr int kStandards = 21;
    static constexpr int kStdAbsValues = 6;
    static constexpr int kTextWidth = 256;

    std::array<QString, kStandards> StdName;
    // Value k of standard j at [k + 6 * j]: 0 first wavelength, 1 second, 2 the weighted pair.
    std::array<double, kStdAbsValues * kStandards> StdAbs{};
    std::array<bool, kStandards> StdAbsMeasured{};
    std::array<double, kStandards> StdConc{};
    std::array<bool, kStandards> StdConcEntered{};
    std::array<QString, kStandards> StdNote;
    // Only 16 bits wide, unlike the other counts, so it takes 2 bytes in the block.
    int16_t StdCount = 0;
    int32_t FittingLine = 0; // 0 zero-crossing line, 1 line, 2 second order, 3 third order
    int32_t SampleNO = 0;
    double SampleK0 = 0;
    double SampleK1 = 0;
    double SampleK2 = 0;
    double SampleK3 = 0;
    double SampleR = 0;
    bool SampleEnabled = false;
    int32_t CurveItem = 0; // 2 entered coefficients CurveK*, otherwise the fitted SampleK*
    double CurveK0 = 0;
    double CurveK1 = 0;
    double CurveK2 = 0;
    double CurveK3 = 0;
    QString ConcUnit;
    int32_t WaveLengthNo = 0;
    std::array<double, 4> WaveLength{};     // nm; element 3 unused (0)
    std::array<int32_t, 4> BlankEnergy{};   // element 3 unused (0)
    std::array<int32_t, 4> DarkEnergy{};    // element 3 unused (0)
    std::array<int32_t, 4> Gain{};          // element 3 unused (0)
    bool BlankDone = false;
    double AxisAbsMax = 0;
    double AxisAbsMin = 0;
    double AxisConcMax = 0;
    double AxisConcMin = 0;
    int32_t RecordNo = 0;
};

// One measured sample.
struct QuaFileRecord {
    QString Name;
    // Abs[2] is thus the weighted-pair value, matching StdAbs[2 + 6 × j].
    std::array<double, 4> Abs{}; // arranged as StdAbs, first four values
    double Conc = 0;
    QString Note;
};

template <>
struct FieldLayout<QuaFileParam> {
    // 12478 is the packed sum of the fields below, counting 256 bytes per text and 2 per bool. For
    // example, the two 21-element text arrays alone take 2 × 5376 bytes. Changing a field's type
    // or width without updating this moves every record offset.
    static constexpr int kSize = 12478;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        // Each of the 21 names takes a fixed kTextWidth bytes, whatever its length.
        c.Text(p.StdName, QuaFileParam::kTextWidth, "StdName");
        c.Field(p.StdAbs);
        c.Field(p.StdAbsMeasured);
        c.Field(p.StdConc);
        c.Field(p.StdConcEntered);
        c.Text(p.StdNote, QuaFileParam::kTextWidth, "StdNote");
        c.Field(p.StdCount);
        c.Field(p.FittingLine);
        c.Field(p.SampleNO);
        c.Field(p.SampleK0);
        c.Field(p.SampleK1);
        c.Field(p.SampleK2);
        c.Field(p.SampleK3);
        c.Field(p.SampleR);
        c.Field(p.SampleEnabled);
        c.Field(p.CurveItem);
        c.Field(p.CurveK0);
        c.Field(p.CurveK1);
        c.Field(p.CurveK2);
        c.Field(p.CurveK3);
        c.Text(p.ConcUnit, QuaFileParam::kTextWidth, "ConcUnit");
        c.Field(p.WaveLengthNo);
        c.Field(p.WaveLength);
        c.Field(p.BlankEnergy);
        c.Field(p.DarkEnergy);
        c.Field(p.Gain);
        c.Field(p.BlankDone);
        c.Field(p.AxisAbsMax);
        c.Field(p.AxisAbsMin);
        c.Field(p.AxisConcMax);
        c.Field(p.AxisConcMin);
        c.Field(p.RecordNo);
    }
};

template <>
struct FieldLayout<QuaFileRecord> {
    // 552 = Name 256 + four absorbances × 8 + Conc 8 + Note 256.
    static constexpr int kSize = 552;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.TextToZero(r.Name, QuaFileParam::kTextWidth, "Name");
        c.Field(r.Abs);
        c.Field(r.Conc);
        c.TextToZero(r.Note, QuaFileParam::kTextWidth, "Note");
    }
};

struct QuaFileFormat {
    static constexpr int32_t kFileType = 1;
    using Param = QuaFileParam;
    using Record = QuaFileRecord;
    // Counts above kMaxSeriesRecords come back empty, so ReadDataFile refuses the file instead of
    // reading them.
    static std::optional<int64_t> RecordCount(const Param &p) { return SeriesRecordCount(p.RecordNo); }
};

// QuaFile, QuaFileContents, QuaFileCreate, QuaFileOpen, QuaFileReadRecord, QuaFileWriteRecord,
// QuaFileClose, QuaFileReadAll, QuaFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(QuaFile, QuaFileFormat)

} // namespace halvex
