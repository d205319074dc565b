/*
 * Runs the console tests: PinTestLocale, LeaveTheDesktop and OwnFolders come before the
 * application object, the Qt message and wait checks after Google Test's setup.
 */
#include "QtMessageCheck.h"
#include "TestDesktop.h"
#include "TestLocale.h"
#include "WaitLimits.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    halvex::PinTestLocale();
    halvex::LeaveTheDesktop();
    const halvex::OwnFolders folders;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    halvex::InstallQtMessageCheck();
    halvex::InstallWaitLimits();
    return RUN_ALL_TESTS();
}
