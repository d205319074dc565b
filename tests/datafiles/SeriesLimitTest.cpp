#include "datafiles/BasicFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

// The series files (photometry, DNA/protein, multi-wavelength, quantitation) are read with at
// most kMaxSeriesRecords records, and a read that does not fit in memory refuses the file.
namespace halvex {
namespace {

// A file of the format announcing `count` records, all present but never written: the file
// is sparse, so a huge one costs no disk.
template <class Format>
QString WriteSparse(const QTemporaryDir &dir, const char *name, int32_t count)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    DataFileContents<Format> contents;
    contents.param.RecordNo = count;
    EXPECT_TRUE(WriteDataFile(path, contents, WriteMode::ReplaceExisting));
    QFile file(path);
    EXPECT_TRUE(file.resize(TypedDataFile<Format>::kFirstRecordOffset
                            + int64_t(count) * TypedDataFile<Format>::kRecordSize));
    return path;
}

// Reads the file the way the program does; the number of records read, -1 when refused.
template <class Format>
int64_t RecordsRead(const QString &path)
{
    const auto contents = ReadDataFile<Format>(path);
    return contents ? int64_t(contents->records.size()) : -1;
}

struct SeriesType {
    const char *name;
    std::function<QString(const QTemporaryDir &, int32_t)> write;
    std::function<int64_t(const QString &)> read;
};

template <class Format>
SeriesType Type(const char *name)
{
    return {name, [name](const QTemporaryDir &dir, int32_t count) { return WriteSparse<Format>(dir, name, count); },
            &RecordsRead<Format>};
}

const SeriesType kSeriesTypes[] = {
    Type<BasicFileFormat>("series.bas"),
    Type<DnaFileFormat>("series.dna"),
    Type<MultiFileFormat>("series.mul"),
    Type<QuaFileFormat>("series.qua"),
};

TEST(SeriesLimit, FilesUpToTheLimitReadAndLargerOnesAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SeriesType &type : kSeriesTypes) {
        SCOPED_TRACE(type.name);
        EXPECT_EQ(type.read(type.write(dir, kMaxSeriesRecords)), kMaxSeriesRecords);
        EXPECT_EQ(type.read(type.write(dir, kMaxSeriesRecords + 1)), -1);
    }
}

// The process's present size (bytes of address space), from /proc.
long long AddressSpaceInUse()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * 4096;
}

#if !defined(__SANITIZE_ADDRESS__)
// In a child process: limits the address space to what is in use and half of what the large
// file's records take in memory, then reads both files; exits 0 when the large one was refused
// and the small one read.
[[noreturn]] void ReadBothUnderALimit(const QString &large, const QString &small)
{
    const rlim_t limit = rlim_t(AddressSpaceInUse()) + sizeof(DnaFileRecord) * kMaxSeriesRecords / 2;
    const rlimit bound{limit, limit};
    if (AddressSpaceInUse() == 0 || setrlimit(RLIMIT_AS, &bound) != 0)
        std::_Exit(2);
    const bool refused = RecordsRead<DnaFileFormat>(large) == -1;
    const bool read = RecordsRead<DnaFileFormat>(small) == 100;
    // The child runs the test anew in a folder of its own, which _Exit would leave behind.
    QDir(QFileInfo(large).absolutePath()).removeRecursively();
    std::_Exit(refused && read ? 0 : 1);
}
#endif

// Under an address-space limit too small for its records, the largest file is refused, while
// a small one still reads: the allocation failure ends the read, not the process. (Run in a
// child process, which alone carries the limit.)
TEST(SeriesLimit, AFileTooLargeForTheMemoryAtHandIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit this test sets";
#else
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = WriteSparse<DnaFileFormat>(dir, "large.dna", kMaxSeriesRecords);
    const QString small = WriteSparse<DnaFileFormat>(dir, "small.dna", 100);
    // A child started afresh: memory that earlier tests freed could otherwise serve the read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadBothUnderALimit(large, small), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace halvex
