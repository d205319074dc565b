/*
 * Tests how UserRuntimeDir picks a folder for runtime files. It takes the given folder when it is
 * absolute, exists and can be written by no group or other user; otherwise it makes or reuses
 * halvex-runtime under the cache folder and leaves that folder at mode 0700. An empty result means
 * no folder was usable: a link in the fallback's place, a relative cache path, or folders owned by
 * another user. FolderClosedToOthers is checked on its own.
 */
#include "app/UserRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace halvex;

namespace {

constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Keeps the permission bits together with setuid, setgid and sticky, so 01777 compares as
    // written. lstat reports on a link itself, not on its target.
    return st.st_mode & 07777;
}

void makeFolder(const QString &path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    // chmod after mkpath sets the exact mode, which mkpath alone would leave cut by the umask, and
    // it also resets a folder left by the previous case.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

TEST(UserRuntimeDir, TakesAPrivateRuntimeFolderElseMakesItsOwn)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath("run");
    const QString cache = dir.filePath("cache");
    const QString fallback = cache + "/halvex-runtime";
    struct Case {
        const char *name;
        QString runtimeValue;
        mode_t runtimeMode;
        bool expectRuntime;
    };
    const Case cases[] = {
        {"private", runtime, 0700, true},
        {"readable by others", runtime, 0755, true},
        {"writable by the group", runtime, 0770, false},
        {"writable by anyone", runtime, 01777, false},
        {"relative", "run", 0700, false},
        {"missing", dir.filePath("none"), 0700, false},
        {"unset", QString(), 0700, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the runtime folder and the fallback persist across cases; only the runtime folder's
        // mode changes between them.
        makeFolder(runtime, c.runtimeMode);
        const QString chosen = UserRuntimeDir(c.runtimeValue, cache);
        EXPECT_EQ(chosen, c.expectRuntime ? runtime : fallback);
        if (!c.expectRuntime) {
            // Every rejected runtime value must leave the fallback private, even when an earlier
            // case already made it.
            EXPECT_EQ(modeOf(fallback), mode_t(0700));
        }
    }
}

TEST(UserRuntimeDir, OwnFolderIsClosedAgainAndAStrangeOneRefused)
{
    QTemporaryDir dir;
    const QString cache = dir.filePath("cache");
    const QString fallback = cache + "/halvex-runtime";

    // Opened up by someone since it was made: closed again.
    makeFolder(fallback, 0777);
    EXPECT_EQ(UserRuntimeDir({}, cache), fallback);
    EXPECT_EQ(modeOf(fallback), mode_t(0700));

    // A symbolic link in its place is not followed, even to a private folder of the user.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    makeFolder(dir.filePath("elsewhere"), 0700);
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), fallback));
    // Neither a link nor a relative cache path is taken: both give an empty string.
    EXPECT_EQ(UserRuntimeDir({}, cache), QString());
    EXPECT_EQ(UserRuntimeDir({}, "relative/cache"), QString());
}

TEST(UserRuntimeDir, FoldersOfAnotherUserAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    QTemporaryDir dir;
    const QString runtime = dir.filePath("run");
    const QString cache = dir.filePath("cache");
    const QString fallback = cache + "/halvex-runtime";
    makeFolder(runtime, 0700);
    makeFolder(fallback, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), kOtherUser, kOtherUser), 0);
    // With both candidates owned by someone else, no folder is left.
    EXPECT_EQ(UserRuntimeDir(runtime, cache), QString());
}

TEST(UserRuntimeDir, AFolderIsClosedToOthersOnlyWithoutAnyGroupOrOtherPermission)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    const struct {
        mode_t mode;
        bool closed;
    } cases[] = {{0700, true}, {0500, true}, {0701, false}, {0710, false}, {0744, false}, {01777, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        makeFolder(folder, c.mode);
        EXPECT_EQ(FolderClosedToOthers(folder), c.closed);
    }
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0600), 0);
    // A private regular file is not a closed folder, and neither is a missing path.
    EXPECT_FALSE(FolderClosedToOthers(file.fileName()));
    EXPECT_FALSE(FolderClosedToOthers(dir.filePath("missing")));
    if (::geteuid() == 0) { // a folder of another user is not ours to call closed
        makeFolder(folder, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser), 0);
        EXPECT_FALSE(FolderClosedToOthers(folder));
    }
}
