/*
 * Checks ReadScanPoints, which reads a scan file into SpectrumArrays in file order, and
 * ReloadSlot. ReloadSlot moves a slot's path and points to a new file. When that file can't be
 * read, it falls back to rereading the old path, or to nothing. Each path that fails to read is
 * passed to a callback.
 */
#include "../documents/WlsTestFiles.h"
#include "datafiles/WlsFile2.h"
#include "processing/SpectrumSlot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

class SpectrumSlotTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // that return void, and this one returns the path.
    QString writeScan(const QString &name, int points)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteWlsScan(path, MakeTestScan(points)));
        return path;
    }
};

TEST_F(SpectrumSlotTest, PointsKeepTheFileOrderWithUnsmoothedPhotometry)
{
    WlsScan scan = MakeTestScan(3);
    scan.records[1].SampleEnergy = 20100; // (20100 - 100) / (40100 - 100) = 50 %T
    const QString path = dir.filePath("a.wls");
    ASSERT_TRUE(WriteWlsScan(path, scan));
    SpectrumArrays points;
    ASSERT_TRUE(ReadScanPoints(path, points));
    EXPECT_EQ(points.wavelength, (std::vector<double>{600.0, 599.0, 598.0}));
    ASSERT_EQ(points.trans.size(), 3u);
    EXPECT_DOUBLE_EQ(points.trans[1], 50.0);
    // At 50 %T the absorbance is -log10(0.5) ≈ 0.30103. The values are not smoothed on the way in.
    EXPECT_NEAR(points.abs[1], 0.30103, 1e-5);
}

TEST_F(SpectrumSlotTest, ReloadFallsBackToThePreviousFileOrToNothing)
{
    const QString a = writeScan("a.wls", 5);
    const QString b = writeScan("b.wls", 7);
    const QString gone = dir.filePath("gone.wls");
    // A processed-spectrum file and a scan that announces more records than it holds.
    WlsFile2Contents processed;
    processed.param.RecordNo = 0;
    const QString typed12 = dir.filePath("processed.wls");
    ASSERT_TRUE(WlsFile2WriteAll(typed12, processed, WriteMode::ReplaceExisting));
    const QString shortFile = dir.filePath("short.wls");
    // The four-record long.wls gets the value 5 written at byte 176, so the short file announces
    // five records while holding four.
    WriteAll(shortFile, Patched(ReadAll(writeScan("long.wls", 4)), 176, Int32Bytes(5)));

    struct Case {
        const char *name;
        QString oldPath, newPath;
        QStringList reported;
        QString path;
        size_t points;
    };
    // Each case gives the slot's old path, the path to load, the paths expected to be reported,
    // the path the slot ends with and its point count. For "old one gone too", both the new file
    // and the fallback reread fail, so the same path is reported twice and the slot is emptied. An
    // empty new path clears the slot without reporting anything.
    const Case cases[] = {
        {"new file read", a, b, {}, b, 7},
        {"same file again", a, a, {}, a, 5},
        {"emptied", a, QString(), {}, QString(), 0},
        {"missing file keeps the old one", a, gone, {gone}, a, 5},
        {"processed spectrum refused", a, typed12, {typed12}, a, 5},
        {"short file refused", a, shortFile, {shortFile}, a, 5},
        {"old one gone too", gone, gone, {gone, gone}, QString(), 0},
        {"no old one", QString(), gone, {gone}, QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.oldPath;
        // The slot holds the old file's points; those of a file deleted since it was read stay
        // until the reload.
        SpectrumArrays points{{1.0}, {2.0}, {3.0}};
        if (path == a) {
            ASSERT_TRUE(ReadScanPoints(path, points));
        }
        QStringList reported;
        const bool holds = ReloadSlot(path, points, c.newPath, [&](const QString &p) { reported << p; });
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(path, c.path);
        // ReloadSlot's result is expected to be true exactly when a path is left in the slot.
        EXPECT_EQ(holds, !c.path.isEmpty());
        EXPECT_EQ(points.size(), c.points);
        EXPECT_EQ(points.abs.size(), c.points);
    }
}

} // namespace
} // namespace halvex
