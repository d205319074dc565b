// Files whose counts do not fit their length or the program's tables are refused whole.
#include "ByteBuilder.h"

#include "datafiles/BasicFile.h"
#include "datafiles/BslFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile2.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

// A valid file of two records, then with its record count at `countOffset` (file offset)
// replaced and its length cut, each case of the table on its own copy.
template <class Format>
void CheckRecordCountRefusals(int countOffset)
{
    using File = TypedDataFile<Format>;
    // Each format writes its own two-record file, so the patched count lands where the real writer
    // put it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString valid = dir.filePath(QStringLiteral("valid"));
    DataFileContents<Format> contents;
    contents.records.resize(2);
    File writer;
    ASSERT_TRUE(writer.Create(valid, contents.param));
    ASSERT_TRUE(writer.WriteRecord(contents.records[0], 0));
    ASSERT_TRUE(writer.WriteRecord(contents.records[1], 1));
    ASSERT_TRUE(writer.Close());
    const QByteArray bytes = test::ReadBytes(valid);
    // A fixed header plus two fixed-size records; the length cases below cut from this size.
    const int fullLength = int(File::kFirstRecordOffset) + 2 * File::kRecordSize;
    ASSERT_EQ(bytes.size(), fullLength);

    struct Case {
        const char *name;
        int64_t count;
        int length;
        int expectedRecords; // -1: refused
    };
    // A count below what the file holds is accepted and reads just that many. A count above it, a
    // cut record or any negative count refuses the whole file.
    const Case cases[] = {
        {"count matches", 2, fullLength, 2},
        {"no records", 0, int(File::kFirstRecordOffset), 0},
        {"fewer than the file holds", 1, fullLength, 1},
        {"one more than the file holds", 3, fullLength, -1},
        {"last record cut short", 2, fullLength - 1, -1},
        {"huge count", std::numeric_limits<int32_t>::max(), fullLength, -1},
        {"negative count", -1, fullLength, -1},
        {"most negative count", std::numeric_limits<int32_t>::min(), fullLength, -1},
    };
    const QString path = dir.filePath(QStringLiteral("case"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the valid bytes and is cut to its length before the count is
        // written in little-endian order. The count lies before the first record, so even the
        // header-only case still holds it.
        QByteArray patched = bytes.left(c.length);
        qToLittleEndian(int32_t(c.count), patched.data() + countOffset);
        test::WriteBytes(path, patched);
        const auto read = ReadDataFile<Format>(path);
        // ASSERT, since a wrong accept or refuse makes the record check below meaningless.
        ASSERT_EQ(read.has_value(), c.expectedRecords >= 0);
        if (read) {
            EXPECT_EQ(read->records.size(), size_t(c.expectedRecords));
        }
    }
}

TEST(DataFileCorrupt, RecordCountsAreCheckedAgainstTheLength)
{
    {
        SCOPED_TRACE("wavelength scan");
        // The offset is the 104-byte header that ByteBuilder::Header ends at, plus the place of
        // the count within the format's parameter block.
        CheckRecordCountRefusals<WlsFileFormat>(104 + 72);
    }
    {
        SCOPED_TRACE("processed spectrum");
        CheckRecordCountRefusals<WlsFile2Format>(104 + 72);
    }
    {
        SCOPED_TRACE("time scan");
        CheckRecordCountRefusals<TsFileFormat>(104 + 54);
    }
    {
        SCOPED_TRACE("quantitation");
        CheckRecordCountRefusals<QuaFileFormat>(104 + 12474);
    }
    {
        SCOPED_TRACE("multi-wavelength");
        CheckRecordCountRefusals<MultiFileFormat>(104 + 260);
    }
    {
        SCOPED_TRACE("DNA/protein");
        CheckRecordCountRefusals<DnaFileFormat>(104 + 72);
    }
    {
        SCOPED_TRACE("photometry");
        CheckRecordCountRefusals<BasicFileFormat>(104 + 384);
    }
}

TEST(DataFileCorrupt, ReadRecordStaysInsideTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.tis"));
    TsFileContents contents;
    contents.param.RecordNo = 2;
    contents.records = {{100, 0.5}, {200, 1.0}};
    ASSERT_TRUE(TsFileWriteAll(path, contents));
    // Dropping the last byte leaves record 1 incomplete while the header and record 0 stay whole,
    // so opening still succeeds.
    test::WriteBytes(path, test::ReadBytes(path).chopped(1));

    TsFile file;
    TisFileParam param;
    ASSERT_TRUE(TsFileOpen(path, file, param));
    // Sentinel values show that refused reads leave the record untouched.
    TisFileRecord record{-1, -1.0};
    EXPECT_FALSE(TsFileReadRecord(file, record, 1)); // cut short
    EXPECT_FALSE(TsFileReadRecord(file, record, -1));
    EXPECT_FALSE(TsFileReadRecord(file, record, std::numeric_limits<int32_t>::max()));
    EXPECT_FALSE(TsFileReadRecord(file, record, std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(record.Energy, -1); // untouched by the refusals
    EXPECT_TRUE(TsFileReadRecord(file, record, 0));
    EXPECT_EQ(record.Energy, 100);
    EXPECT_TRUE(TsFileClose(file));
    // The whole-file reader refuses the cut file, although its intact record can still be read on
    // its own.
    EXPECT_FALSE(TsFileReadAll(path).has_value());
}

TEST(DataFileCorrupt, BaselineRangeMustFitTheTables)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        double maxWL;
        double minWL;
        int records;
        int expectedPoints; // -1: refused
    };
    // Points are maxWL minus minWL rounded half to even, plus one, and must equal the record
    // count. Examples: 1100 - 190 = 910 gives 911; 192.5 - 190 = 2.5 rounds to 2 and gives 3; 912
    // is the most accepted.
    const Case cases[] = {
        {"190 to 1100 nm", 1100.0, 190.0, 911, 911},
        {"912 points, the most", 1100.0, 189.0, 912, 912},
        {"913 points", 1102.0, 190.0, 913, -1},
        {"range far too wide", 1e300, -1e300, 2, -1},
        {"one record short", 1100.0, 190.0, 910, -1},
        {"span rounds half to even", 192.5, 190.0, 3, 3},
        {"single point", 500.0, 500.0, 1, 1},
        {"span -0.5 rounds to 0: one point", 190.0, 190.5, 1, 1},
        {"span -1: no point", 190.0, 191.0, 0, -1},
        {"maximum below minimum", 190.0, 1100.0, 2, -1},
        {"no number", nan, 190.0, 2, -1},
        {"infinite", inf, 190.0, 2, -1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("case.bsl"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ByteBuilder b;
        // Type 6 header, then maxWL, minWL, a zero double and the count. Each record is a
        // wavelength, a small integer and an energy of 40000 plus its index.
        b.Header(6).F64(c.maxWL).F64(c.minWL).F64(0.0).Le32(c.records);
        for (int i = 0; i < c.records; ++i)
            b.F64(190.0 + i).Le32(i % 8 + 1).Le32(40000 + i);
        test::WriteBytes(path, b.Bytes());
        const auto read = BslFileReadAll(path);
        ASSERT_EQ(read.has_value(), c.expectedPoints >= 0);
        if (!read)
            continue;
        ASSERT_EQ(read->records.size(), size_t(c.expectedPoints));
        // An energy of 40000 + points - 1 on the last record shows that every record was read in
        // order.
        EXPECT_EQ(read->records.back().Energy, 40000 + c.expectedPoints - 1);
    }
}

TEST(DataFileCorrupt, BaselineOfTheFullRangeHasItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("full.bsl"));
    BslFileContents contents;
    contents.param.MaxWL = 1100.0;
    contents.param.MinWL = 190.0;
    const std::optional<int64_t> points = BslPointCount(1100.0, 190.0);
    ASSERT_TRUE(points.has_value());
    contents.param.PointCount = int32_t(*points);
    contents.records.resize(size_t(*points));
    ASSERT_TRUE(BslFileWriteAll(path, contents));
    // 14708 = 104 header bytes + 28 for three doubles and the count + 911 records of 16 bytes.
    EXPECT_EQ(QFileInfo(path).size(), 14708);
    EXPECT_TRUE(BslFileReadAll(path).has_value());
}

TEST(DataFileCorrupt, BaselinePointCounts)
{
    // Written count: each limit rounded (halves to even); read count: the span rounded.
    EXPECT_EQ(BslPointCount(1100.0, 190.0), 911);
    // Each limit is rounded first: 1100.5 becomes 1100 and 190.5 becomes 190, giving 911.
    EXPECT_EQ(BslPointCount(1100.5, 190.5), 911);
    // 1101.5 rounds up to 1102 and 190.5 down to 190, so 912 + 1 = 913.
    EXPECT_EQ(BslPointCount(1101.5, 190.5), 913);
    EXPECT_EQ(BslReadPointCount(1100.5, 190.5), 911);
    // The span 911 plus one gives 912, so the read count and the written count of one file can
    // differ.
    EXPECT_EQ(BslReadPointCount(1101.5, 190.5), 912);
    EXPECT_EQ(BslPointCount(std::nan(""), 190.0), std::nullopt);
    // A span too large to count gives no value.
    EXPECT_EQ(BslPointCount(1e300, 0.0), std::nullopt);
}

} // namespace
} // namespace halvex
