// A data file is opened once, without waiting, and only as a regular file; what is read comes
// from that open whatever the name turns into afterwards.
#include "ByteBuilder.h"
#include "FifoWatch.h"

#include "datafiles/DataFileHeader.h"
#include "datafiles/WlsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace halvex {
namespace {

using namespace std::chrono_literals;

// A wavelength-scan file of `count` records, the first StartWL and each wavelength `start`.
QByteArray ScanBytes(double start, int count)
{
    test::ByteBuilder b;
    b.Header(3).F64(start).Raw(QByteArray(64, '\0')).Le32(count).Le32(1);
    for (int i = 0; i < count; ++i)
        b.Le32(100).Le32(200).Le32(1).F64(start + i).Le32(0);
    return b.Bytes();
}

TEST(OpenedFile, OnlyARegularFileOpensAndNothingWaits)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    test::WriteBytes(d.filePath("scan.wls"), ScanBytes(400, 2));
    ASSERT_TRUE(QDir().mkdir(d.filePath("folder.wls")));
    ASSERT_TRUE(QFile::link(d.filePath("scan.wls"), d.filePath("link.wls")));
    ASSERT_TRUE(QFile::link(d.filePath("pipe.wls"), d.filePath("pipe-link.wls")));
    const struct {
        const char *name;
        bool opens;
    } cases[] = {
        {"scan.wls", true}, {"link.wls", true},       {"pipe.wls", false},
        {"pipe-link.wls", false}, {"folder.wls", false}, {"missing.wls", false},
    };
    const int letGo = test::RunWatchingFifo(d.filePath("pipe.wls"), 5s, [&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const OpenedFile file(d.filePath(QString::fromLatin1(c.name)));
            EXPECT_EQ(file.isOpen(), c.opens);
            int32_t type = 0;
            EXPECT_EQ(CheckFileHeader(file, type), c.opens);
            EXPECT_EQ(WlsFileReadAll(file).has_value(), c.opens);
        }
    });
    EXPECT_EQ(letGo, 0) << "an open waited on the FIFO";
}

// The header is checked and the records read from one open: a name swapped for a FIFO or for
// another file in between changes nothing that is read.
TEST(OpenedFile, WhatIsReadComesFromTheOneOpen)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString name = d.filePath("swapped.wls");
    test::WriteBytes(d.filePath("first.wls"), ScanBytes(400, 3));
    test::WriteBytes(d.filePath("second.wls"), ScanBytes(700, 1));
    ASSERT_TRUE(QFile::link(d.filePath("first.wls"), name));
    const int letGo = test::RunWatchingFifo(d.filePath("pipe"), 5s, [&] {
        const OpenedFile file(name);
        int32_t type = 0;
        ASSERT_TRUE(CheckFileHeader(file, type));
        EXPECT_EQ(type, 3);
        for (const char *next : {"pipe", "second.wls"}) {
            SCOPED_TRACE(next);
            ASSERT_TRUE(QFile::remove(name));
            ASSERT_TRUE(QFile::link(d.filePath(QString::fromLatin1(next)), name));
            const auto contents = WlsFileReadAll(file);
            ASSERT_TRUE(contents.has_value());
            ASSERT_EQ(contents->records.size(), 3u);
            EXPECT_EQ(contents->records[2].WaveLength, 402.0);
        }
    });
    EXPECT_EQ(letGo, 0);
}

} // namespace
} // namespace halvex
