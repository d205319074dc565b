/*
 * Runs the widget tests on the offscreen platform unless QT_QPA_PLATFORM already names one. All
 * environment is set before QApplication is built, because the platform reads it then.
 */
#include "QtMessageCheck.h"
#include "TestDesktop.h"
#include "TestLocale.h"
#include "WaitLimits.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    halvex::PinTestLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef HALVEX_TEST_SCREEN
    // One offscreen screen of the given size in device pixels.
    QTemporaryDir screenDir;
    // screenDir lasts until main returns, so the file outlives QApplication's reading of it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        // "1920x1080" splits into width 1920 and height 1080.
        const QList<QByteArray> size = QByteArray(HALVEX_TEST_SCREEN).split('x');
        // A file that cannot be written ends the run with 1 before any test.
        if (!file.open(QIODevice::WriteOnly)
            || file.write("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " + size.value(0)
                          + ", \"height\": " + size.value(1) + ", \"logicalDpi\": 96, \"dpr\": 1}]}")
                < 0)
            return 1;
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
#endif
#ifdef HALVEX_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", HALVEX_TEST_SCALE_FACTOR); // a run at a high device pixel ratio
#endif
    halvex::LeaveTheDesktop();
    const halvex::OwnFolders folders;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    halvex::InstallQtMessageCheck();
    halvex::InstallWaitLimits();
    return RUN_ALL_TESTS();
}
