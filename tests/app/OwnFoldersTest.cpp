#include "TestDesktop.h"

#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace halvex;

namespace {

// What the toolkit keeps of the user while a test runs (its settings, as the file dialog's
// history; caches; data; sockets) goes to the test's own folders, which the test main made
// before the application object: none of it reaches the folders of whoever runs the tests.
TEST(OwnFolders, TheToolkitsUserFoldersLieInTheTestsOwnFolder)
{
    const QString own = OwnFolders::root() + QLatin1Char('/');
    ASSERT_NE(own, QStringLiteral("/")) << "the test main made no folders of the test's own";
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::ConfigLocation,      QStandardPaths::GenericConfigLocation, QStandardPaths::AppConfigLocation,
        QStandardPaths::CacheLocation,       QStandardPaths::GenericCacheLocation,  QStandardPaths::AppDataLocation,
        QStandardPaths::GenericDataLocation, QStandardPaths::RuntimeLocation};
    for (const QStandardPaths::StandardLocation location : locations)
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(own))
            << QStandardPaths::writableLocation(location).toStdString();
    const QSettings toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(toolkit.fileName().startsWith(own)) << toolkit.fileName().toStdString();
}

} // namespace
