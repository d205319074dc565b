#include "app/TempFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace halvex;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(TempFileCommit, TargetChangesOnlyOnCommitAndKeepsNormalPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("report.pdf");
    write(target, "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        TempFileCommit file(target);
        ASSERT_TRUE(file.isValid());
        // Hidden and not ending in the output's extension: a file left by a killed program is
        // never taken for a report.
        const QString tempName = QFileInfo(file.tempPath()).fileName();
        EXPECT_TRUE(tempName.startsWith(".report.pdf.") && tempName.endsWith(".tmp")) << tempName.toStdString();
        write(file.tempPath(), "new");
        EXPECT_EQ(contents(target), "old");
    } // not committed: the old file stays, the temporary file goes
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    TempFileCommit file(target);
    write(file.tempPath(), "new");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(target), "new");
    const QFile::Permissions kept = QFile::permissions(target);
    EXPECT_TRUE(kept & QFile::ReadGroup);
    EXPECT_FALSE(kept & QFile::ReadOther);

    // A new file gets the permissions any new file of the user gets, not the private ones of a
    // temporary file.
    const mode_t mask = umask(022);
    TempFileCommit fresh(dir.filePath("new.xlsx"));
    write(fresh.tempPath(), "x");
    ASSERT_TRUE(fresh.commit());
    umask(mask);
    EXPECT_TRUE(QFile::permissions(dir.filePath("new.xlsx")) & QFile::ReadOther);
}

TEST(TempFileCommit, ReadOnlyTargetIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("locked.xlsx");
    write(target, "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(MayReplaceFile(target));
    EXPECT_TRUE(MayReplaceFile(dir.filePath("new.xlsx")));
    TempFileCommit file(target);
    EXPECT_FALSE(file.isValid());
    EXPECT_FALSE(file.commit());

    // Made read-only while the new file was being written: still kept.
    const QString other = dir.filePath("other.pdf");
    write(other, "old");
    TempFileCommit late(other);
    ASSERT_TRUE(late.isValid());
    write(late.tempPath(), "new");
    QFile::setPermissions(other, QFile::ReadOwner);
    EXPECT_FALSE(late.commit());
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(contents(other), "old");
}

TEST(TempFileCommit, NoFolderNoFile)
{
    TempFileCommit file("/nonexistent-folder/x.pdf");
    EXPECT_FALSE(file.isValid());
    EXPECT_FALSE(file.commit());
}
