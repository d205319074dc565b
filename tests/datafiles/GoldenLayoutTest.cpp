// Every file type against bytes built here from the layout tables: the reader takes them apart
// field for field, and the writer produces exactly them.
#include "ByteBuilder.h"

#include "datafiles/BasicFile.h"
#include "datafiles/BslFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile2.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::ByteBuilder;

// Builds the exact bytes of a two-record file for each data file format with ByteBuilder, then
// checks the format's reader and writer against them. Each TEST fills a GoldenCase with the
// parameters and records to write, what reading must return, the fixture bytes and the length of a
// record-less file. CheckGolden writes the fixture to a temporary directory and reads it through
// ReadDataFile and through a TypedDataFile opened on it. It then writes the same contents afresh
// and compares bytes, and finally creates a file without records to check its length and prefix.
// The ExpectSame overloads give CheckGolden its field-by-field comparison for each Param and
// Record type. Builder offsets are relative to the 104-byte header, and fields are packed with no
// alignment gaps.
template <class Format>
struct GoldenCase {
    DataFileContents<Format> written;      // what the test writes (two records)
    DataFileContents<Format> expectedRead; // what reading gives (texts cut to their width)
    QByteArray bytes;                      // the whole file
    int emptySize = 0;                     // length of the file without records
};

// Field-for-field comparisons, one per block type.
void ExpectSame(const WlsFileParam &a, const WlsFileParam &b)
{
    // CheckGolden calls ExpectSame for both the Param and the Record type of its format, so every
    // format tested here needs both overloads; EXPECT_EQ keeps going after a mismatch, so all
    // differing fields of a block are reported in one run.
    EXPECT_EQ(a.StartWL, b.StartWL);
    EXPECT_EQ(a.EndWL, b.EndWL);
    EXPECT_EQ(a.AbsTop, b.AbsTop);
    EXPECT_EQ(a.AbsBottom, b.AbsBottom);
    EXPECT_EQ(a.TransTop, b.TransTop);
    EXPECT_EQ(a.TransBottom, b.TransBottom);
    EXPECT_EQ(a.EnergyTop, b.EnergyTop);
    EXPECT_EQ(a.EnergyBottom, b.EnergyBottom);
    EXPECT_EQ(a.Energy_Amp, b.Energy_Amp);
    EXPECT_EQ(a.Energy_Filter, b.Energy_Filter);
    EXPECT_EQ(a.Energy_Lamp, b.Energy_Lamp);
    EXPECT_EQ(a.IntervalWL, b.IntervalWL);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
    EXPECT_EQ(a.DisplayMode, b.DisplayMode);
}
void ExpectSame(const WlsFileRecord &a, const WlsFileRecord &b)
{
    EXPECT_EQ(a.SampleEnergy, b.SampleEnergy);
    EXPECT_EQ(a.ReferenceEnergy, b.ReferenceEnergy);
    EXPECT_EQ(a.DarkEnergy, b.DarkEnergy);
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.Gain, b.Gain);
}
void ExpectSame(const WlsV2FileRecord &a, const WlsV2FileRecord &b)
{
    EXPECT_EQ(a.Trans, b.Trans);
    EXPECT_EQ(a.Abs, b.Abs);
    EXPECT_EQ(a.WaveLength, b.WaveLength);
}
void ExpectSame(const TisFileParam &a, const TisFileParam &b)
{
    EXPECT_EQ(a.WorkWL, b.WorkWL);
    EXPECT_EQ(a.StartSecond, b.StartSecond);
    EXPECT_EQ(a.EndSecond, b.EndSecond);
    EXPECT_EQ(a.IntervalSecond, b.IntervalSecond);
    EXPECT_EQ(a.DisplayMode, b.DisplayMode);
    EXPECT_EQ(a.AbsBottom, b.AbsBottom);
    EXPECT_EQ(a.AbsTop, b.AbsTop);
    EXPECT_EQ(a.TransBottom, b.TransBottom);
    EXPECT_EQ(a.TransTop, b.TransTop);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
    EXPECT_EQ(a.Amp, b.Amp);
    EXPECT_EQ(a.FullEnergy, b.FullEnergy);
    EXPECT_EQ(a.BaseEnergy, b.BaseEnergy);
}
void ExpectSame(const TisFileRecord &a, const TisFileRecord &b)
{
    EXPECT_EQ(a.Energy, b.Energy);
    EXPECT_EQ(a.Time, b.Time);
}
void ExpectSame(const QuaFileParam &a, const QuaFileParam &b)
{
    // Array members such as StdName, StdAbs and StdNote are each compared whole by one assertion.
    EXPECT_EQ(a.StdName, b.StdName);
    EXPECT_EQ(a.StdAbs, b.StdAbs);
    EXPECT_EQ(a.StdAbsMeasured, b.StdAbsMeasured);
    EXPECT_EQ(a.StdConc, b.StdConc);
    EXPECT_EQ(a.StdConcEntered, b.StdConcEntered);
    EXPECT_EQ(a.StdNote, b.StdNote);
    EXPECT_EQ(a.StdCount, b.StdCount);
    EXPECT_EQ(a.FittingLine, b.FittingLine);
    EXPECT_EQ(a.SampleNO, b.SampleNO);
    EXPECT_EQ(a.SampleK0, b.SampleK0);
    EXPECT_EQ(a.SampleK1, b.SampleK1);
    EXPECT_EQ(a.SampleK2, b.SampleK2);
    EXPECT_EQ(a.SampleK3, b.SampleK3);
    EXPECT_EQ(a.SampleR, b.SampleR);
    EXPECT_EQ(a.SampleEnabled, b.SampleEnabled);
    EXPECT_EQ(a.CurveItem, b.CurveItem);
    EXPECT_EQ(a.CurveK0, b.CurveK0);
    EXPECT_EQ(a.CurveK1, b.CurveK1);
    EXPECT_EQ(a.CurveK2, b.CurveK2);
    EXPECT_EQ(a.CurveK3, b.CurveK3);
    EXPECT_EQ(a.ConcUnit, b.ConcUnit);
    EXPECT_EQ(a.WaveLengthNo, b.WaveLengthNo);
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.BlankEnergy, b.BlankEnergy);
    EXPECT_EQ(a.DarkEnergy, b.DarkEnergy);
    EXPECT_EQ(a.Gain, b.Gain);
    EXPECT_EQ(a.BlankDone, b.BlankDone);
    EXPECT_EQ(a.AxisAbsMax, b.AxisAbsMax);
    EXPECT_EQ(a.AxisAbsMin, b.AxisAbsMin);
    EXPECT_EQ(a.AxisConcMax, b.AxisConcMax);
    EXPECT_EQ(a.AxisConcMin, b.AxisConcMin);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
}
void ExpectSame(const QuaFileRecord &a, const QuaFileRecord &b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Abs, b.Abs);
    EXPECT_EQ(a.Conc, b.Conc);
    EXPECT_EQ(a.Note, b.Note);
}
void ExpectSame(const MulFileParam &a, const MulFileParam &b)
{
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.Parameter, b.Parameter);
    EXPECT_EQ(a.WorkWLNo, b.WorkWLNo);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
}
void ExpectSame(const MulFileRecord &a, const MulFileRecord &b)
{
    EXPECT_EQ(a.Abs, b.Abs);
    EXPECT_EQ(a.Result, b.Result);
    EXPECT_EQ(a.Name, b.Name);
}
void ExpectSame(const DnaFileParam &a, const DnaFileParam &b)
{
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.F1, b.F1);
    EXPECT_EQ(a.F2, b.F2);
    EXPECT_EQ(a.F3, b.F3);
    EXPECT_EQ(a.F4, b.F4);
    EXPECT_EQ(a.ItemOption, b.ItemOption);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
}
void ExpectSame(const DnaFileRecord &a, const DnaFileRecord &b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Abs, b.Abs);
    EXPECT_EQ(a.DNA, b.DNA);
    EXPECT_EQ(a.Protein, b.Protein);
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.Note, b.Note);
}
void ExpectSame(const BasFileParam &a, const BasFileParam &b)
{
    EXPECT_EQ(a.SoftwareVersion, b.SoftwareVersion);
    EXPECT_EQ(a.TestTime, b.TestTime);
    EXPECT_EQ(a.RecordNo, b.RecordNo);
}
void ExpectSame(const BasFileRecord &a, const BasFileRecord &b)
{
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.SampleEnergy, b.SampleEnergy);
    EXPECT_EQ(a.ReferenceEnergy, b.ReferenceEnergy);
    EXPECT_EQ(a.DarkEnergy, b.DarkEnergy);
    EXPECT_EQ(a.Note, b.Note);
}
void ExpectSame(const BslFileParam &a, const BslFileParam &b)
{
    EXPECT_EQ(a.MaxWL, b.MaxWL);
    EXPECT_EQ(a.MinWL, b.MinWL);
    EXPECT_EQ(a.SaveDate, b.SaveDate);
    EXPECT_EQ(a.PointCount, b.PointCount);
}
void ExpectSame(const BslFileRecord &a, const BslFileRecord &b)
{
    EXPECT_EQ(a.WaveLength, b.WaveLength);
    EXPECT_EQ(a.Gain, b.Gain);
    EXPECT_EQ(a.Energy, b.Energy);
}

// Runs the reading, writing and empty-file checks on one case in that order; the ASSERTs stop the
// case at the first broken step because the later steps reuse the same file object.
template <class Format>
void CheckGolden(const GoldenCase<Format> &c)
{
    using File = TypedDataFile<Format>;
    // Each case gets its own temporary directory, removed when dir goes out of scope, so the
    // fixture, written and empty paths of different tests never collide.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    ASSERT_EQ(c.expectedRead.records.size(), 2u);
    // Guards the fixture itself: with two records the bytes must be the record-less length plus
    // twice the record size, e.g. 184 + 2 × 24 = 232 for the wavelength scan, so a mis-built
    // fixture fails here rather than as a confusing read mismatch.
    ASSERT_EQ(c.bytes.size(), c.emptySize + 2 * File::kRecordSize);

    // Reading the fixture, whole and record by record.
    const QString fixture = dir.filePath(QStringLiteral("fixture"));
    test::WriteBytes(fixture, c.bytes);
    // ReadDataFile gives an empty optional on failure, and the ASSERT stops the case before
    // contents is dereferenced.
    const auto contents = ReadDataFile<Format>(fixture);
    ASSERT_TRUE(contents.has_value());
    ExpectSame(contents->param, c.expectedRead.param);
    ASSERT_EQ(contents->records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Labels any failure inside ExpectSame with the index of the record being compared.
        SCOPED_TRACE(testing::Message() << "record " << i);
        ExpectSame(contents->records[i], c.expectedRead.records[i]);
    }
    File file;
    typename Format::Param param;
    ASSERT_TRUE(file.Open(fixture, param));
    typename Format::Record record;
    // Record 1 is read straight after Open without reading record 0 first, so ReadRecord has to
    // reach a record by its index.
    ASSERT_TRUE(file.ReadRecord(record, 1));
    ExpectSame(record, c.expectedRead.records[1]);
    EXPECT_FALSE(file.ReadRecord(record, 2)); // exactly two records in the file
    EXPECT_TRUE(file.Close());

    // Writing: Create, WriteRecord 0 and 1, Close gives the same bytes.
    const QString written = dir.filePath(QStringLiteral("written"));
    // The same File object is used again after Close, so Close must leave it ready for another
    // Create.
    ASSERT_TRUE(file.Create(written, c.written.param));
    // Records are written by index, 0 then 1; the result must match the fixture byte for byte,
    // including padding and unused slots.
    ASSERT_TRUE(file.WriteRecord(c.written.records[0], 0));
    ASSERT_TRUE(file.WriteRecord(c.written.records[1], 1));
    ASSERT_TRUE(file.Close());
    // Both sides are compared as spaced hex so a failure prints the differing bytes readably
    // instead of as raw binary.
    EXPECT_EQ(test::ReadBytes(written).toHex(' '), c.bytes.toHex(' '));

    // A file without records is the header and the parameter block.
    const QString empty = dir.filePath(QStringLiteral("empty"));
    // Create then Close with no WriteRecord must still give the header and the whole parameter
    // block, e.g. 12582 bytes for quantitation, and those bytes must equal the fixture's prefix.
    ASSERT_TRUE(file.Create(empty, c.written.param));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(QFileInfo(empty).size(), c.emptySize);
    EXPECT_EQ(test::ReadBytes(empty), c.bytes.left(c.emptySize));
}

// Shared by the type-3 and type-12 spectrum formats, whose parameter blocks have the same layout:
// six doubles at offsets 0 to 40 and eight 32-bit integers at 48 to 76. That makes 48 + 8 × 4 = 80
// bytes, so the block ends at 104 + 80 = 184, the record-less length.
template <class Format>
GoldenCase<Format> WlsCommon(int fileType, typename Format::Param p)
{
    GoldenCase<Format> c;
    c.written.param = p;
    c.emptySize = 184;
    ByteBuilder b;
    b.Header(fileType);
    const int base = 104;
    b.At(0, base).F64(p.StartWL).At(8, base).F64(p.EndWL);
    b.At(16, base).F64(p.AbsTop).At(24, base).F64(p.AbsBottom);
    b.At(32, base).F64(p.TransTop).At(40, base).F64(p.TransBottom);
    b.At(48, base).Le32(p.EnergyTop).At(52, base).Le32(p.EnergyBottom);
    b.At(56, base).Le32(p.Energy_Amp).At(60, base).Le32(p.Energy_Filter).At(64, base).Le32(p.Energy_Lamp);
    b.At(68, base).Le32(p.IntervalWL).At(72, base).Le32(p.RecordNo).At(76, base).Le32(p.DisplayMode);
    // Moves to absolute offset 184, the end of the parameter block; the callers copy these bytes
    // and append the records from there.
    b.At(184);
    c.bytes = b.Bytes();
    return c;
}

// The values include negatives (AbsBottom, TransBottom, EnergyBottom) and fractions, so both
// signed integer and double encodings are exercised; RecordNo is 2 to match the two records every
// case here writes.
WlsFileParam SampleWlsParam()
{
    WlsFileParam p;
    p.StartWL = 190.5;
    p.EndWL = 1100.25;
    p.AbsTop = 3.5;
    p.AbsBottom = -0.5;
    p.TransTop = 100.0;
    p.TransBottom = -1.0;
    p.EnergyTop = 65535;
    p.EnergyBottom = -7;
    p.Energy_Amp = 3;
    p.Energy_Filter = 4;
    p.Energy_Lamp = 5;
    p.IntervalWL = 2;
    p.RecordNo = 2;
    p.DisplayMode = 3;
    return p;
}

TEST(DataFileGolden, WavelengthScan)
{
    auto c = WlsCommon<WlsFileFormat>(3, SampleWlsParam());
    // The second record holds a negative value and one above 65535 in its integer fields, so the
    // 32-bit encoding is checked for sign and beyond 16 bits.
    c.written.records = {{61234, 65000, 312, 500.5, 4}, {-5, 70000, 0, 501.0, 8}};
    c.expectedRead = c.written;
    ByteBuilder b;
    // Starts from the header and parameter bytes and appends the records. Each record is 24 bytes:
    // three 32-bit energies, a double wavelength at 12 and a 32-bit gain at 20, so record i begins
    // at 184 + 24 × i.
    b.Raw(c.bytes);
    for (int i = 0; i < 2; ++i) {
        const WlsFileRecord &r = c.written.records[size_t(i)];
        const int base = 184 + 24 * i;
        b.At(0, base).Le32(r.SampleEnergy).At(4, base).Le32(r.ReferenceEnergy).At(8, base).Le32(r.DarkEnergy);
        b.At(12, base).F64(r.WaveLength).At(20, base).Le32(r.Gain);
    }
    c.bytes = b.Bytes();
    CheckGolden(c);
}

TEST(DataFileGolden, ProcessedSpectrum)
{
    WlsFileParam p = SampleWlsParam();
    // Zeroed energy settings and the format's own interval constant are what this case expects on
    // disk and back from reading; written and expectedRead are the same.
    p.Energy_Amp = p.Energy_Filter = p.Energy_Lamp = 0;
    p.IntervalWL = WlsFile2Format::kIntervalWL;
    p.DisplayMode = 2;
    auto c = WlsCommon<WlsFile2Format>(12, p);
    // Each record is three doubles, Trans, Abs and WaveLength, 24 bytes like the type-3 record, so
    // the same 184 + 24 × i offsets apply.
    c.written.records = {{87.25, 0.0592, 400.0}, {-1.0, 3.0, 400.5}};
    c.expectedRead = c.written;
    ByteBuilder b;
    b.Raw(c.bytes);
    for (int i = 0; i < 2; ++i) {
        const WlsV2FileRecord &r = c.written.records[size_t(i)];
        const int base = 184 + 24 * i;
        b.At(0, base).F64(r.Trans).At(8, base).F64(r.Abs).At(16, base).F64(r.WaveLength);
    }
    c.bytes = b.Bytes();
    // Display mode 2 as a full 32-bit value, interval 10.
    EXPECT_EQ(c.bytes.mid(104 + 68, 4), QByteArray("\x0a\x00\x00\x00", 4));
    EXPECT_EQ(c.bytes.mid(104 + 76, 4), QByteArray("\x02\x00\x00\x00", 4));
    CheckGolden(c);
}

TEST(DataFileGolden, TimeScan)
{
    GoldenCase<TsFileFormat> c;
    TisFileParam &p = c.written.param;
    p.WorkWL = 546.5;
    p.StartSecond = 2;
    p.EndSecond = 600;
    p.IntervalSecond = 9;
    p.DisplayMode = 2;
    p.AbsBottom = -0.25;
    p.AbsTop = 2.75;
    p.TransBottom = 1.5;
    p.TransTop = 99.5;
    p.RecordNo = 2;
    p.Amp = 6;
    p.FullEnergy = 54321;
    p.BaseEnergy = 123;
    c.written.records = {{40000, 2.0}, {39999, 62.5}};
    c.expectedRead = c.written;
    c.emptySize = 174;
    ByteBuilder b;
    // Type 2 header. The time-scan block has no alignment gaps, so DisplayMode takes only 16 bits
    // at offset 20 and the next double starts at the odd offset 22.
    b.Header(2);
    const int base = 104;
    b.At(0, base).F64(p.WorkWL).At(8, base).Le32(p.StartSecond).At(12, base).Le32(p.EndSecond);
    b.At(16, base).Le32(p.IntervalSecond).At(20, base).Le16(p.DisplayMode);
    b.At(22, base).F64(p.AbsBottom).At(30, base).F64(p.AbsTop);
    b.At(38, base).F64(p.TransBottom).At(46, base).F64(p.TransTop);
    b.At(54, base).Le32(p.RecordNo).At(58, base).Le32(p.Amp);
    b.At(62, base).Le32(p.FullEnergy).At(66, base).Le32(p.BaseEnergy);
    // The block ends at 66 + 4 = 70, giving the record-less length 104 + 70 = 174; each record is
    // a 32-bit energy and then a double time, 12 bytes, starting at 174 + 12 × i.
    for (int i = 0; i < 2; ++i) {
        const int recordBase = 174 + 12 * i;
        b.At(0, recordBase).Le32(c.written.records[size_t(i)].Energy);
        b.At(4, recordBase).F64(c.written.records[size_t(i)].Time);
    }
    c.bytes = b.Bytes();
    CheckGolden(c);
}

TEST(DataFileGolden, Quantitation)
{
    GoldenCase<QuaFileFormat> c;
    QuaFileParam &p = c.written.param;
    // Twenty-one standards: every second one is marked measured and every third one entered, so
    // the 16-bit boolean fields carry both values.
    for (int j = 0; j < 21; ++j) {
        p.StdName[size_t(j)] = QStringLiteral("Std %1").arg(j + 1);
        p.StdAbsMeasured[size_t(j)] = j % 2 == 0;
        p.StdConc[size_t(j)] = 1.5 * j;
        p.StdConcEntered[size_t(j)] = j % 3 == 0;
        p.StdNote[size_t(j)] = QStringLiteral("note %1").arg(j);
    }
    // StdAbs holds six values per standard, written below at index k + 6 × j.
    for (size_t i = 0; i < p.StdAbs.size(); ++i)
        p.StdAbs[i] = 0.5 + 0.01 * double(i);
    p.StdCount = 7;
    p.FittingLine = 2;
    p.SampleNO = 7;
    p.SampleK0 = 0.125;
    p.SampleK1 = 1.25;
    p.SampleK2 = -0.0625;
    p.SampleK3 = 0.001;
    p.SampleR = 0.9998;
    p.SampleEnabled = true;
    p.CurveItem = 2;
    p.CurveK0 = 0.5;
    p.CurveK1 = 2.5;
    p.CurveK2 = 0.25;
    p.CurveK3 = -0.5;
    p.ConcUnit = QStringLiteral("\u00b5g/ml");
    p.WaveLengthNo = 2;
    // WaveLengthNo is 2 while three slots are nonzero; all four slots are written and read as
    // stored, whatever the count says.
    p.WaveLength = {260.0, 280.0, 320.0, 0.0};
    p.BlankEnergy = {60000, 61000, 62000, 0};
    p.DarkEnergy = {100, 110, 120, 0};
    p.Gain = {3, 4, 5, 0};
    p.BlankDone = true;
    p.AxisAbsMax = 3.0;
    p.AxisAbsMin = 0.0;
    p.AxisConcMax = 10.0;
    p.AxisConcMin = -1.0;
    p.RecordNo = 2;
    // A 300-character name is longer than its 256-byte field, so reading returns only its first
    // 256 characters while the written record keeps the full text.
    const QString longName(300, QLatin1Char('N'));
    c.written.records = {{longName, {0.1, 0.2, 0.3, 0.0}, 4.75, QStringLiteral("first")},
                         {QStringLiteral("Sample 2"), {1.1, 1.2, 1.3, 0.0}, 9.5, QString()}};
    c.expectedRead = c.written;
    c.expectedRead.records[0].Name = longName.left(256);
    // The 104 header bytes plus the parameter block, whose last field RecordNo ends at 12474 + 4 =
    // 12478, give 104 + 12478 = 12582.
    c.emptySize = 12582;

    ByteBuilder b;
    b.Header(1);
    const int base = 104;
    for (int j = 0; j < 21; ++j)
        b.At(256 * j, base).Text(p.StdName[size_t(j)].toLatin1(), 256);
    for (int j = 0; j < 21; ++j)
        for (int k = 0; k < 6; ++k)
            b.At(5376 + 8 * (k + 6 * j), base).F64(p.StdAbs[size_t(k + 6 * j)]);
    for (int j = 0; j < 21; ++j)
        b.At(6384 + 2 * j, base).B16(p.StdAbsMeasured[size_t(j)]);
    for (int j = 0; j < 21; ++j)
        b.At(6426 + 8 * j, base).F64(p.StdConc[size_t(j)]);
    for (int j = 0; j < 21; ++j)
        b.At(6594 + 2 * j, base).B16(p.StdConcEntered[size_t(j)]);
    for (int j = 0; j < 21; ++j)
        b.At(6636 + 256 * j, base).Text(p.StdNote[size_t(j)].toLatin1(), 256);
    b.At(12012, base).Le16(p.StdCount).At(12014, base).Le32(p.FittingLine).At(12018, base).Le32(p.SampleNO);
    b.At(12022, base).F64(p.SampleK0).At(12030, base).F64(p.SampleK1);
    b.At(12038, base).F64(p.SampleK2).At(12046, base).F64(p.SampleK3).At(12054, base).F64(p.SampleR);
    b.At(12062, base).B16(p.SampleEnabled).At(12064, base).Le32(p.CurveItem);
    b.At(12068, base).F64(p.CurveK0).At(12076, base).F64(p.CurveK1);
    b.At(12084, base).F64(p.CurveK2).At(12092, base).F64(p.CurveK3);
    // The unit is written as the single-byte Latin-1 form of ConcUnit, one byte per character, in
    // a 256-byte field.
    b.At(12100, base).Text("\xb5g/ml", 256).At(12356, base).Le32(p.WaveLengthNo);
    for (int k = 0; k < 4; ++k)
        b.At(12360 + 8 * k, base).F64(p.WaveLength[size_t(k)]);
    for (int k = 0; k < 4; ++k)
        b.At(12392 + 4 * k, base).Le32(p.BlankEnergy[size_t(k)]);
    for (int k = 0; k < 4; ++k)
        b.At(12408 + 4 * k, base).Le32(p.DarkEnergy[size_t(k)]);
    for (int k = 0; k < 4; ++k)
        b.At(12424 + 4 * k, base).Le32(p.Gain[size_t(k)]);
    b.At(12440, base).B16(p.BlankDone);
    b.At(12442, base).F64(p.AxisAbsMax).At(12450, base).F64(p.AxisAbsMin);
    b.At(12458, base).F64(p.AxisConcMax).At(12466, base).F64(p.AxisConcMin);
    b.At(12474, base).Le32(p.RecordNo).At(12582);
    // Each record is a 256-byte name, four doubles, a double Conc and a 256-byte note: 256 + 32 +
    // 8 + 256 = 552 bytes, starting at 12582 + 552 × i.
    for (int i = 0; i < 2; ++i) {
        const QuaFileRecord &r = c.written.records[size_t(i)];
        const int recordBase = 12582 + 552 * i;
        b.At(0, recordBase).Text(r.Name.toLatin1(), 256);
        for (int k = 0; k < 4; ++k)
            b.At(256 + 8 * k, recordBase).F64(r.Abs[size_t(k)]);
        b.At(288, recordBase).F64(r.Conc).At(296, recordBase).Text(r.Note.toLatin1(), 256);
    }
    c.bytes = b.Bytes();
    EXPECT_EQ(c.bytes.mid(12582, 256), QByteArray(256, 'N')); // 300 characters cut to 256
    CheckGolden(c);
}

TEST(DataFileGolden, MultiWavelength)
{
    GoldenCase<MultiFileFormat> c;
    MulFileParam &p = c.written.param;
    // Fifteen wavelengths and parameters are set, though the file has sixteen slots of each.
    for (int i = 0; i < 15; ++i) {
        p.WaveLength[size_t(i)] = 200.0 + 10.0 * i;
        p.Parameter[size_t(i)] = 0.25 * (i + 1);
    }
    p.WorkWLNo = 15;
    p.RecordNo = 2;
    MulFileRecord first;
    MulFileRecord second;
    for (int k = 0; k < 15; ++k) {
        first.Abs[size_t(k)] = 0.01 * k;
        second.Abs[size_t(k)] = -0.5 + k;
    }
    first.Result = 12.5;
    first.Name = QStringLiteral("Sample A");
    second.Result = -3.0;
    second.Name = QStringLiteral("Sample B");
    c.written.records = {first, second};
    c.expectedRead = c.written;
    c.emptySize = 368;

    ByteBuilder b;
    b.Header(4);
    const int base = 104;
    // Loops to 16 so every slot is written, including index 15, which this case never sets; the
    // checks below expect its eight bytes to be zero.
    for (int i = 0; i < 16; ++i)
        b.At(8 * i, base).F64(p.WaveLength[size_t(i)]);
    for (int i = 0; i < 16; ++i)
        b.At(128 + 8 * i, base).F64(p.Parameter[size_t(i)]);
    // Two arrays of 16 doubles make 256 bytes, and the two 32-bit counts end the block at 264, so
    // the record-less length is 104 + 264 = 368.
    b.At(256, base).Le32(p.WorkWLNo).At(260, base).Le32(p.RecordNo);
    for (int i = 0; i < 2; ++i) {
        const MulFileRecord &r = c.written.records[size_t(i)];
        // Each record is 16 doubles (128 bytes), Result at 128 and a 256-byte name at 136, 392
        // bytes in all.
        const int recordBase = 368 + 392 * i;
        for (int k = 0; k < 16; ++k)
            b.At(8 * k, recordBase).F64(r.Abs[size_t(k)]);
        b.At(128, recordBase).F64(r.Result).At(136, recordBase).Text(r.Name.toLatin1(), 256);
    }
    c.bytes = b.Bytes();
    EXPECT_EQ(c.bytes.mid(104 + 120, 8), QByteArray(8, '\0')); // unused wavelength 16
    EXPECT_EQ(c.bytes.mid(104 + 248, 8), QByteArray(8, '\0'));
    EXPECT_EQ(c.bytes.mid(368 + 120, 8), QByteArray(8, '\0'));
    CheckGolden(c);
}

TEST(DataFileGolden, DnaProtein)
{
    GoldenCase<DnaFileFormat> c;
    DnaFileParam &p = c.written.param;
    p.WaveLength = {260.0, 280.0, 320.0, 0.0};
    p.F1 = 62.9;
    p.F2 = -36.0;
    p.F3 = 1552.0;
    p.F4 = -757.3;
    p.ItemOption = 1.0;
    p.RecordNo = 2;
    // The second record has an empty name and a 256-character note that fills its field exactly,
    // so both empty and full-width texts must survive writing and reading unchanged.
    c.written.records = {{QStringLiteral("dna 1"), {0.5, 0.25, 0.01, 0.0}, 21.5, 3.25, 1.85, QStringLiteral("ok")},
                         {QString(), {1.5, 0.75, 0.02, 0.0}, 64.5, 9.75, 2.0, QString(256, QLatin1Char('z'))}};
    c.expectedRead = c.written;
    c.emptySize = 180;

    ByteBuilder b;
    b.Header(5);
    const int base = 104;
    for (int k = 0; k < 4; ++k)
        b.At(8 * k, base).F64(p.WaveLength[size_t(k)]);
    b.At(32, base).F64(p.F1).At(40, base).F64(p.F2).At(48, base).F64(p.F3).At(56, base).F64(p.F4);
    // Four wavelengths, four factors and ItemOption are doubles (72 bytes), and RecordNo ends the
    // block at 76, so the record-less length is 104 + 76 = 180.
    b.At(64, base).F64(p.ItemOption).At(72, base).Le32(p.RecordNo);
    for (int i = 0; i < 2; ++i) {
        const DnaFileRecord &r = c.written.records[size_t(i)];
        // Each record is a 256-byte name, four absorbances (32), DNA, Protein and Ratio (24) and a
        // 256-byte note: 568 bytes.
        const int recordBase = 180 + 568 * i;
        b.At(0, recordBase).Text(r.Name.toLatin1(), 256);
        for (int k = 0; k < 4; ++k)
            b.At(256 + 8 * k, recordBase).F64(r.Abs[size_t(k)]);
        b.At(288, recordBase).F64(r.DNA).At(296, recordBase).F64(r.Protein).At(304, recordBase).F64(r.Ratio);
        b.At(312, recordBase).Text(r.Note.toLatin1(), 256);
    }
    c.bytes = b.Bytes();
    CheckGolden(c);
}

TEST(DataFileGolden, Photometry)
{
    GoldenCase<BasicFileFormat> c;
    BasFileParam &p = c.written.param;
    // The bytes below spell the version as the literal text "162", which the PhotometryTexts test
    // also expects from BasicSoftwareVersionText.
    p.SoftwareVersion = BasicSoftwareVersionText();
    p.TestTime = QStringLiteral("12/12/2026  3:47:11 PM");
    p.RecordNo = 2;
    c.written.records = {{546.0, 30000, 60000, 120, QStringLiteral("tube 1")},
                         {546.0, 29000, 60000, 120, QStringLiteral("caf\u00e9")}};
    c.expectedRead = c.written;
    c.emptySize = 492;

    ByteBuilder b;
    b.Header(11);
    const int base = 104;
    // The block is a 256-byte version, a 128-byte test time and a 32-bit record count, 388 bytes,
    // so the record-less length is 104 + 388 = 492; the count is a literal 2 matching RecordNo.
    b.At(0, base).Text("162", 256).At(256, base).Text(p.TestTime.toLatin1(), 128).At(384, base).Le32(2);
    for (int i = 0; i < 2; ++i) {
        const BasFileRecord &r = c.written.records[size_t(i)];
        // Each record is a double wavelength, three 32-bit energies and a 256-byte note: 8 + 12 +
        // 256 = 276 bytes.
        const int recordBase = 492 + 276 * i;
        b.At(0, recordBase).F64(r.WaveLength).At(8, recordBase).Le32(r.SampleEnergy);
        b.At(12, recordBase).Le32(r.ReferenceEnergy).At(16, recordBase).Le32(r.DarkEnergy);
        b.At(20, recordBase).Text(i == 0 ? QByteArray("tube 1") : QByteArray("caf\xe9"), 256);
    }
    c.bytes = b.Bytes();
    CheckGolden(c);
}

TEST(DataFileGolden, SystemBaseline)
{
    GoldenCase<BslFileFormat> c;
    BslFileParam &p = c.written.param;
    p.MaxWL = 191.0; // two whole nanometres: two records
    p.MinWL = 190.0;
    p.SaveDate = 46368.0;
    p.PointCount = 2;
    c.written.records = {{190.0, 3, 45000}, {191.0, 4, 45500}};
    c.expectedRead = c.written;
    c.emptySize = 132;

    ByteBuilder b;
    // Type 6. Three doubles and the 32-bit point count make a 28-byte block, so the record-less
    // length is 104 + 28 = 132. Each record is a double and two 32-bit values, 16 bytes; the count
    // is written as a literal 2 matching PointCount.
    b.Header(6);
    const int base = 104;
    b.At(0, base).F64(p.MaxWL).At(8, base).F64(p.MinWL).At(16, base).F64(p.SaveDate).At(24, base).Le32(2);
    for (int i = 0; i < 2; ++i) {
        const BslFileRecord &r = c.written.records[size_t(i)];
        const int recordBase = 132 + 16 * i;
        b.At(0, recordBase).F64(r.WaveLength).At(8, recordBase).Le32(r.Gain).At(12, recordBase).Le32(r.Energy);
    }
    c.bytes = b.Bytes();
    CheckGolden(c);
}

} // namespace
} // namespace halvex
