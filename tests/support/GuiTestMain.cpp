#include "QtMessageCheck.h"
#include "TestLocale.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    halvex::PinTestLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef HALVEX_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", HALVEX_TEST_SCALE_FACTOR); // a run at a high device pixel ratio
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    halvex::InstallQtMessageCheck();
    return RUN_ALL_TESTS();
}
