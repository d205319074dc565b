#pragma once

#include "datafiles/TypedDataFile.h"

#include <QString>

#include <cstdint>

class QDateTime;

namespace halvex {

// Photometry parameter block.
struct BasFileParam {
    QString SoftwareVersion; // major and minor version without separator ("162")
    QString TestTime;        // when saved, in the regional formats with Latin digits (BasicTestTimeText)
    int32_t RecordNo = 0;
};

// One reading: raw energies, from which %T and Abs are computed.
struct BasFileRecord {
    double WaveLength = 0; // nm
    int32_t SampleEnergy = 0;
    int32_t ReferenceEnergy = 0;
    int32_t DarkEnergy = 0;
    QString Note;
};

template <>
struct FieldLayout<BasFileParam> {
    static constexpr int kSize = 388;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Text(p.SoftwareVersion, 256, "SoftwareVersion");
        c.Text(p.TestTime, 128, "TestTime");
        c.Field(p.RecordNo);
    }
};

template <>
struct FieldLayout<BasFileRecord> {
    static constexpr int kSize = 276;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.WaveLength);
        c.Field(r.SampleEnergy);
        c.Field(r.ReferenceEnergy);
        c.Field(r.DarkEnergy);
        c.TextToZero(r.Note, 256, "Note");
    }
};

struct BasicFileFormat {
    static constexpr int32_t kFileType = 11;
    using Param = BasFileParam;
    using Record = BasFileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return SeriesRecordCount(p.RecordNo); }
};

// "162" for version 1.62: the SoftwareVersion text.
[[nodiscard]] QString BasicSoftwareVersionText();
// The short date and the time in the system's regional formats, two blanks between, as the
// file's code page keeps them (FileDateTimeText).
[[nodiscard]] QString BasicTestTimeText(const QDateTime &when);

// BasicFile, BasicFileContents, BasicFileCreate, BasicFileOpen, BasicFileReadRecord,
// BasicFileWriteRecord, BasicFileClose, BasicFileReadAll, BasicFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(BasicFile, BasicFileFormat)

} // namespace halvex
