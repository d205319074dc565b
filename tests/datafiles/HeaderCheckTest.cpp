// Which headers the typed Open and CheckFileHeader accept, and Create's refusal of an
// existing file.
#include "ByteBuilder.h"

#include "datafiles/TsFile.h"
#include "datafiles/WlsFile2.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::ByteBuilder;

// A type-3 or type-12 file with the given header, a parameter block whose StartWL is 400, and
// no records.
QByteArray WlsBytes(int fileType, const QByteArray &author = "Vaxon", int64_t magic = 0x12345678)
{
    // The 104-byte header plus the 80-byte block (one double and 72 zero bytes) makes 184 bytes in
    // all.
    ByteBuilder b;
    b.Header(fileType, author, magic);
    b.F64(400.0).Raw(QByteArray(72, '\0'));
    return b.Bytes();
}

TEST(DataFileHeaderCheck, OpenAcceptsOnlyItsOwnValidHeader)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool wlsAccepts;  // type-3 module
        bool wls2Accepts; // type-12 module
        bool headerValid; // CheckFileHeader
    };
    // Each row gives what the type-3 open, the type-12 open and CheckFileHeader must return. A
    // valid header of another type passes CheckFileHeader but neither open. A parameter block one
    // byte short (183 bytes in all) passes the header check but fails both opens.
    const Case cases[] = {
        {"wavelength scan", WlsBytes(3), true, false, true},
        {"processed spectrum", WlsBytes(12), false, true, true},
        {"time-scan type", WlsBytes(2), false, false, true},
        {"author in lower case", WlsBytes(3, "vaxon"), false, false, false},
        {"author in upper case", WlsBytes(3, "VAXON"), false, false, false},
        {"author after leading blanks", WlsBytes(3, "   Vaxon"), true, false, true},
        {"author followed by a zero byte", WlsBytes(3, QByteArray("Vaxon\0", 6)), false, false, false},
        {"other author", WlsBytes(3, "Vaxon2"), false, false, false},
        {"bad magic", WlsBytes(3, "Vaxon", 0x78563412), false, false, false},
        {"shorter than the header", WlsBytes(3).left(100), false, false, false},
        {"empty file", QByteArray(), false, false, false},
        {"parameter block cut short", WlsBytes(3).left(104 + 79), false, false, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("case.wls"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(path, c.bytes);

        WlsFileParam param;
        // Seeded with -1 so the next check can tell whether a refused Open left the parameter
        // untouched.
        param.StartWL = -1.0;
        WlsFile wls;
        EXPECT_EQ(WlsFileOpen(path, wls, param), c.wlsAccepts);
        EXPECT_EQ(param.StartWL, c.wlsAccepts ? 400.0 : -1.0); // unchanged when refused
        // Close is expected to succeed whether or not Open did.
        EXPECT_TRUE(WlsFileClose(wls));

        WlsFile2 wls2;
        // The same param object is reused; only the return value of the type-12 open is checked.
        EXPECT_EQ(WlsFile2Open(path, wls2, param), c.wls2Accepts);
        EXPECT_TRUE(WlsFile2Close(wls2));

        // The whole-file read must agree with the typed type-3 Open on every row.
        EXPECT_EQ(WlsFileReadAll(path).has_value(), c.wlsAccepts);

        // -99 is a sentinel: when the header is refused, the call must not write fileType.
        int32_t fileType = -99;
        EXPECT_EQ(CheckFileHeader(path, fileType), c.headerValid);
        if (!c.headerValid) {
            EXPECT_EQ(fileType, -99);
        }
    }
}

TEST(DataFileHeaderCheck, CheckFileHeaderPassesAnyType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("any"));
    // Includes type numbers no module here uses and a negative one; CheckFileHeader accepts each
    // and reports the number the header holds.
    for (int fileType : {1, 7, 8, 9, 10, 12, 99, -4}) {
        SCOPED_TRACE(fileType);
        test::WriteBytes(path, WlsBytes(fileType).left(104)); // the header alone is enough
        int32_t read = 0;
        EXPECT_TRUE(CheckFileHeader(path, read));
        EXPECT_EQ(read, fileType);
    }
    int32_t unchanged = 5;
    // A missing file is refused, and the output argument keeps its old value.
    EXPECT_FALSE(CheckFileHeader(dir.filePath(QStringLiteral("missing")), unchanged));
    EXPECT_EQ(unchanged, 5);
}

TEST(DataFileHeaderCheck, OpenOfMissingFileFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TisFileParam param;
    TsFile file;
    EXPECT_FALSE(TsFileOpen(dir.filePath(QStringLiteral("missing.tis")), file, param));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(TsFileClose(file)); // closing what is not open does nothing
    EXPECT_FALSE(TsFileReadAll(dir.filePath(QStringLiteral("missing.tis"))).has_value());
}

TEST(DataFileHeaderCheck, CreateRefusesAnExistingFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.wls"));
    const QByteArray old = WlsBytes(3);
    test::WriteBytes(path, old);

    WlsFile file;
    // Create must fail because the file exists, leave the object closed, make WriteRecord fail,
    // and still let Close succeed.
    EXPECT_FALSE(WlsFileCreate(path, file, WlsFileParam()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(WlsFileWriteRecord(file, WlsFileRecord(), 0));
    EXPECT_TRUE(WlsFileClose(file));
    EXPECT_EQ(test::ReadBytes(path), old);
    // No second file may appear next to the existing one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.wls")});
}

TEST(DataFileHeaderCheck, WrittenHeaderIsTheFixedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.tis"));
    TsFile file;
    // Default parameters are enough, since only the header is compared.
    ASSERT_TRUE(TsFileCreate(path, file, TisFileParam()));
    ASSERT_TRUE(TsFileClose(file));
    ByteBuilder expected;
    expected.Header(2);
    // The first 104 bytes must equal the builder's type-2 header, the same header the golden tests
    // put in front of every fixture.
    EXPECT_EQ(test::ReadBytes(path).left(104), expected.Bytes());
    int32_t fileType = 0;
    EXPECT_TRUE(CheckFileHeader(path, fileType));
    EXPECT_EQ(fileType, 2);
}

} // namespace
} // namespace halvex
