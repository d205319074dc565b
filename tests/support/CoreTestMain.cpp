#include "QtMessageCheck.h"
#include "TestDesktop.h"
#include "TestLocale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    halvex::PinTestLocale();
    halvex::LeaveTheDesktop();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    halvex::InstallQtMessageCheck();
    return RUN_ALL_TESTS();
}
