#include "app/TempFileCommit.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

QStringList files(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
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
        // Written by path, as a library does, and by the routine itself.
        write(file.tempPath(), "ne");
        ASSERT_TRUE(file.writeAt(2, "w", 1));
        EXPECT_EQ(file.size(), 3);
        EXPECT_EQ(contents(target), "old");
        // The temporary file has no name in the folder while it is written.
        EXPECT_EQ(files(dir), QStringList{"report.pdf"});
    } // not committed: the old file stays, the temporary file goes
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(files(dir), QStringList{"report.pdf"});

    TempFileCommit file(target);
    ASSERT_TRUE(file.write("ne") && file.write("w"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(files(dir), QStringList{"report.pdf"});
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

TEST(TempFileCommit, AFailedWriteKeepsTheOldFileAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("doc.tis");
    const QByteArray old(3000, 'o');
    write(target, old);
    const QByteArray big(20000, 'n');
    const struct {
        const char *name;
        std::function<bool(TempFileCommit &)> write;
    } rows[] = {
        {"whole", [&](TempFileCommit &f) { return f.write(big); }},
        {"at an offset", [&](TempFileCommit &f) { return f.writeAt(4096, big.constData(), big.size()); }},
        // A writer that ignores its failures: the commit still refuses.
        {"unchecked", [&](TempFileCommit &f) { (void)f.write(big); return f.write("x"); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TempFileCommit file(target);
        ASSERT_TRUE(file.isValid());
        {
            FileSizeLimit full(8192);
            ASSERT_TRUE(full.Ok());
            EXPECT_FALSE(row.write(file));
        }
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(contents(target), old);
        EXPECT_EQ(files(dir), QStringList{"doc.tis"});
    }
    EXPECT_TRUE(WriteWholeFile(target, "fits"));
    {
        FileSizeLimit full(8192);
        EXPECT_FALSE(WriteWholeFile(target, big));
    }
    EXPECT_EQ(contents(target), "fits");
    EXPECT_EQ(files(dir), QStringList{"doc.tis"});
}

// A program killed in the middle of an export (a library writing by path) leaves the old file
// and no temporary file.
TEST(TempFileCommit, AKilledWriterLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("book.xlsx");
    write(target, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TempFileCommit file(target);
        FILE *out = std::fopen(QFile::encodeName(file.tempPath()).constData(), "wb");
        if (out) {
            std::fputs("half a book", out);
            std::fflush(out);
        }
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(files(dir), QStringList{"book.xlsx"});
}

// A save killed between giving its file a hidden name and the rename leaves that name; the next
// save of the same target removes it, but not the hidden file of a save still running, nor
// files of other names.
TEST(TempFileCommit, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("scan.wls");
    write(target, "old");
    write(dir.filePath(".scan.wls.aB3xY9.tmp"), "left by a killed save");
    QStringList kept = {".other.wls.aB3xY9.tmp", ".scan.wls.aB3xY.tmp", ".scan.wls.aB3xY9.tmp.keep",
                        ".scan.wls.tmp", ".scan.wls.live00.tmp", "scan.wls.aB3xY9.tmp"};
    for (const QString &name : kept)
        write(dir.filePath(name), "x");
    // One of another user, where the test may give a file away, and a folder of the name.
    const QString foreign = dir.filePath(".scan.wls.others.tmp");
    write(foreign, "x");
    if (::chown(QFile::encodeName(foreign).constData(), ::geteuid() + 1, ::getegid()) == 0)
        kept << ".scan.wls.others.tmp";
    else
        QFile::remove(foreign);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".scan.wls.folder.tmp"));
    // Another save still writing holds its file locked.
    const int live = ::open(QFile::encodeName(dir.filePath(".scan.wls.live00.tmp")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(WriteWholeFile(target, "new"));
    ::close(live);
    EXPECT_EQ(contents(target), "new");
    QStringList expected = kept;
    expected << "scan.wls";
    expected.sort();
    EXPECT_EQ(files(dir), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath(".scan.wls.folder.tmp")).isDir());
}

namespace {

struct StoppedSave {
    pid_t pid = -1;
    QString hiddenName; // empty: the save did not get there
};

// A save of `target` in another process, stopped where a save is most exposed: its whole file
// under a hidden name in the folder (as it is given one for the rename over an old file), the
// rename not yet done. It waits there until it is killed.
StoppedSave SaveStoppedBeforeTheRename(const QTemporaryDir &dir, const QString &target, const char *tag)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    const QStringList before = files(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        TempFileCommit file(target);
        const QByteArray temp = QFile::encodeName(file.tempPath());
        const QByteArray hidden = QFile::encodeName(dir.filePath("." + QFileInfo(target).fileName() + "." + tag + ".tmp"));
        bool ok = file.write("complete");
        if (ok && temp.startsWith("/proc/")) // an unnamed file: named as the commit names it
            ok = ::linkat(AT_FDCWD, temp.constData(), AT_FDCWD, hidden.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (ok && ::write(ready[1], "r", 1) == 1)
            ::pause();
        ::_exit(1);
    }
    ::close(ready[1]);
    char word = 0;
    const bool arrived = pid > 0 && ::read(ready[0], &word, 1) == 1;
    ::close(ready[0]);
    QStringList made = files(dir);
    for (const QString &name : before)
        made.removeOne(name);
    return {pid, arrived && made.size() == 1 ? made.front() : QString()};
}

void Kill(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

// Two saves of one target in other processes, stopped before their rename: the one killed
// there leaves its complete file under its hidden name, which the next save removes; the one
// still running keeps its file until it ends.
TEST(TempFileCommit, ASaveKilledBeforeItsRenameLeavesNothingPastTheNextSave)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("phot.bas");
    write(target, "old");
    const StoppedSave killed = SaveStoppedBeforeTheRename(dir, target, "Killed");
    const StoppedSave running = SaveStoppedBeforeTheRename(dir, target, "Living");
    ASSERT_FALSE(killed.hiddenName.isEmpty());
    ASSERT_FALSE(running.hiddenName.isEmpty());
    Kill(killed.pid);
    EXPECT_EQ(contents(dir.filePath(killed.hiddenName)), "complete");
    EXPECT_EQ(contents(target), "old");

    ASSERT_TRUE(WriteWholeFile(target, "new"));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(files(dir), QStringList({running.hiddenName, "phot.bas"}));
    EXPECT_EQ(contents(dir.filePath(running.hiddenName)), "complete");

    Kill(running.pid);
    ASSERT_TRUE(WriteWholeFile(target, "newer"));
    EXPECT_EQ(files(dir), QStringList{"phot.bas"});
}

// The hidden name is longer than the target's: a name near the longest a folder entry takes
// must still be replaceable, and what a killed save of it left is still found.
TEST(TempFileCommit, ATargetOfTheLongestNameIsReplaced)
{
    const struct {
        const char *name;
        QString fileName;
        int nameBytesInHiddenName; // of 255: a dot, the name's bytes, ".XXXXXX.tmp"
    } rows[] = {
        {"243 bytes", QString(243, 'a'), 243},
        {"244 bytes", QString(244, 'a'), 243},
        {"255 bytes", QString(255, 'a'), 243},
        {"254 bytes of two-byte characters", QString(127, QChar(0xE9)), 242},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(row.fileName);
        ASSERT_TRUE(WriteWholeFile(target, "old"));
        const QByteArray left = "." + QFile::encodeName(row.fileName).left(row.nameBytesInHiddenName) + ".aB3xY9.tmp";
        write(dir.filePath(QFile::decodeName(left)), "left by a killed save");
        ASSERT_TRUE(WriteWholeFile(target, "new"));
        EXPECT_EQ(contents(target), "new");
        EXPECT_EQ(files(dir), QStringList{row.fileName});
    }
}

TEST(TempFileCommit, ASaveThroughASymbolicLinkReplacesTheFileItNames)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    write(real, "old");
    const QString link = dir.filePath("config.ini");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(WriteWholeFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), "new");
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
