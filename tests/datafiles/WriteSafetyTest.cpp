// A written file appears under its name only when the whole write succeeded; failures are
// reported and leave an existing file as it was.
#include "ByteBuilder.h"
#include "FileSizeLimit.h"

#include "datafiles/BasicFile.h"
#include "datafiles/BslFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile.h"
#include "datafiles/WlsFile2.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

// Each record gets its own name, so files of different counts differ in their bytes.
QuaFileContents Samples(int count)
{
    QuaFileContents contents;
    contents.param.RecordNo = count;
    contents.records.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        contents.records[size_t(i)].Name = QStringLiteral("sample %1").arg(i);
    return contents;
}

// Hidden files are listed too, so a leftover temporary whose name starts with a dot still shows
// up.
QStringList FilesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(DataFileWriteSafety, CreateInAMissingFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WlsFile file;
    // Create fails because the folder is missing, a record written through that unopened file
    // fails, and WriteAll into a missing folder fails as well.
    EXPECT_FALSE(WlsFileCreate(dir.filePath(QStringLiteral("no/such/folder/a.wls")), file, WlsFileParam()));
    EXPECT_FALSE(WlsFileWriteRecord(file, WlsFileRecord(), 0));
    EXPECT_FALSE(WlsFileWriteAll(dir.filePath(QStringLiteral("no/a.wls")), WlsFileContents()));
}

TEST(DataFileWriteSafety, ReplaceTakesEffectOnlyAtClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.qua"));
    ASSERT_TRUE(QuaFileWriteAll(path, Samples(1)));
    const QByteArray old = test::ReadBytes(path);

    QuaFile file;
    ASSERT_TRUE(QuaFileCreate(path, file, Samples(3).param, WriteMode::ReplaceExisting));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(QuaFileWriteRecord(file, QuaFileRecord(), i));
    // Three records written in replace mode still leave the old bytes under the name until the
    // close.
    EXPECT_EQ(test::ReadBytes(path), old);
    ASSERT_TRUE(QuaFileClose(file));
    // A fixed 12582 bytes plus 552 per record, 14238 for three.
    EXPECT_EQ(QFileInfo(path).size(), 12582 + 3 * 552);
    EXPECT_EQ(QuaFileReadAll(path)->records.size(), 3u);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("doc.qua")});
}

TEST(DataFileWriteSafety, AWriterDroppedWithoutCloseLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept.qua"));
    ASSERT_TRUE(QuaFileWriteAll(kept, Samples(1)));
    const QByteArray old = test::ReadBytes(kept);
    {
        // Neither writer is closed before it leaves scope: the replaced file must keep its old
        // bytes, and new.qua must never appear, even after a record was written to it.
        QuaFile replacing;
        ASSERT_TRUE(QuaFileCreate(kept, replacing, Samples(2).param, WriteMode::ReplaceExisting));
        QuaFile fresh;
        ASSERT_TRUE(QuaFileCreate(dir.filePath(QStringLiteral("new.qua")), fresh, Samples(2).param));
        ASSERT_TRUE(QuaFileWriteRecord(fresh, QuaFileRecord(), 0));
    }
    EXPECT_EQ(test::ReadBytes(kept), old);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("kept.qua")});
}

TEST(DataFileWriteSafety, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.qua"));
    ASSERT_TRUE(QuaFileWriteAll(path, Samples(1)));
    const QByteArray old = test::ReadBytes(path);
    // 12582 + 60 × 552 = 45702 bytes, more than twice the 20000-byte limit below, so some step of
    // the write must fail.
    const QuaFileContents big = Samples(60); // about 45 KB

    FileSizeLimit limit(20000);
    ASSERT_TRUE(limit.Ok());
    for (WriteMode mode : {WriteMode::ReplaceExisting, WriteMode::NewFileOnly}) {
        const QString target = mode == WriteMode::ReplaceExisting ? path : dir.filePath(QStringLiteral("new.qua"));
        SCOPED_TRACE(target.toStdString());
        QuaFile file;
        // The failure may come at the create, at any record, or only at the close; the loop stops
        // at the first one.
        bool failed = !QuaFileCreate(target, file, big.param, mode);
        for (int i = 0; i < 60 && !failed; ++i)
            failed = !QuaFileWriteRecord(file, big.records[size_t(i)], i);
        if (failed) { // once a write failed, nothing reports success any more
            EXPECT_FALSE(QuaFileWriteRecord(file, big.records[0], 0));
        }
        // The close reports failure in every case, and a whole-file write under the same limit
        // fails too.
        EXPECT_FALSE(QuaFileClose(file));
        EXPECT_FALSE(QuaFileWriteAll(target, big, mode));
    }
    // Neither mode touched doc.qua, and the failed new.qua left nothing behind.
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("doc.qua")});
}

// Writes `count` default records of the format, replacing any file there.
template <class Format>
bool WriteRecords(const QString &path, int count)
{
    DataFileContents<Format> contents;
    contents.records.resize(size_t(count));
    // The count sets the file's size; each record keeps its default value.
    return WriteDataFile<Format>(path, contents, WriteMode::ReplaceExisting);
}

// Every data file type, the processed spectrum and the baseline included: a save that runs out
// of room (a full disk; here the process's file-size limit) reports failure and leaves the old
// file byte for byte, and no temporary file.
TEST(DataFileWriteSafety, EveryFileTypeKeepsItsOldFileOnAFullDisk)
{
    const struct {
        const char *name;
        std::function<bool(const QString &, int)> write;
    } rows[] = {
        {"doc.qua", WriteRecords<QuaFileFormat>},    {"doc.tis", WriteRecords<TsFileFormat>},
        {"doc.wls", WriteRecords<WlsFileFormat>},    {"doc.mul", WriteRecords<MultiFileFormat>},
        {"doc.dna", WriteRecords<DnaFileFormat>},    {"doc.bsl", WriteRecords<BslFileFormat>},
        {"doc.pho", WriteRecords<BasicFileFormat>},  {"processed.wls", WriteRecords<WlsFile2Format>},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        ASSERT_TRUE(row.write(path, 1));
        const QByteArray old = test::ReadBytes(path);
        // A file that a buffered writer holds whole until its commit, and a longer one.
        for (const qint64 size : {qint64(8192), qint64(40000)}) {
            int count = 2;
            // Doubling from 2 writes 4, 8, 16… records until the file reaches the wanted size, or
            // the count reaches 100000.
            while (count < 100000 && QFileInfo(path).size() < size)
                ASSERT_TRUE(row.write(path, count *= 2));
            // Back to the one-record file, so the limited write below replaces a small file.
            ASSERT_TRUE(row.write(path, 1));
            // Half the size that `count` records were seen to take, so writing them again must run
            // out of room.
            FileSizeLimit limit(rlim_t(size / 2));
            ASSERT_TRUE(limit.Ok());
            EXPECT_FALSE(row.write(path, count));
        }
        EXPECT_EQ(test::ReadBytes(path), old);
        // No temporary file survives the failure.
        EXPECT_EQ(FilesIn(dir), QStringList{QString::fromLatin1(row.name)});
    }
}

} // namespace
} // namespace halvex
