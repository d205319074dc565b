/*
 * Runs command 302 while the instrument lock file belongs to another user, and checks that the
 * only message names the file's path and that no connection is made.
 */
#include "MainWindowFixture.h"

#include <QFile>

#include <unistd.h>

using namespace halvex;

TEST_F(MainWindowFixture, ALockFileOfAnotherUserIsNamedAndNoConnectionTried)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString lockPath = dir.filePath("sci.lock");
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Only root may change a file's owner, hence the skip above.
    ASSERT_EQ(::fchown(lock.handle(), 65534, 65534), 0);
    lock.close();

    main->CommandBars_Execute(302);
    EXPECT_EQ(dialogs->messages(),
              QStringList{"Can't use the instrument lock file: it belongs to another user or can't be created.\r\n"
                          + lockPath});
    EXPECT_FALSE(main->ConnectFlag);
}
