#include "app/FileTypeRegistration.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "documents/photometry/BasicRegistration.h"
#include "documents/photometry/MultiDnaRegistration.h"
#include "documents/quantitation/QuaRegistration.h"
#include "documents/time_scan/TsRegistration.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "processing/FrmCaculate.h"
#include "processing/FrmDev.h"
#include "processing/FrmSmooth.h"
#include "processing/FrmWLSVer2.h"
#include "service/ServiceDialogs.h"
#include "shell/FrmMain.h"
#include "shell/LinkExecuteServer.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

using namespace halvex;

// Start-up: register the data file types, choose the user-interface font, show the main
// window, and offer the new-file guide once the command-line file (if any) has been handled.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    RegisterFileTypes(QCoreApplication::applicationFilePath(),
                      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), true);

    const UiFont uiFont = InitLanguageFont(QLocale::system());
    QFont font = QApplication::font();
    font.setFamily(uiFont.UiFontName);
    font.setPointSize(uiFont.UiFontSize);
    QApplication::setFont(font);

    FrmMainSetup setup;
    setup.configPath = ConfigFilePath(QCoreApplication::applicationDirPath());
    setup.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    setup.uiFont = uiFont;
    setup.linkServerName = LinkExecuteServer::defaultServerName();
    FrmMain frmMain(std::move(setup));
    RegisterTimeScan(frmMain.windowFactories());
    RegisterWavelengthScan(frmMain.windowFactories());
    RegisterQuantitation(frmMain.windowFactories());
    RegisterPhotometry(frmMain.windowFactories());
    RegisterMultiWavelength(frmMain.windowFactories());
    RegisterDnaProtein(frmMain.windowFactories());
    RegisterServiceDialogs(frmMain.windowFactories());
    RegisterProcessing(frmMain.windowFactories());
    RegisterDerivative(frmMain.windowFactories());
    RegisterViewer(frmMain.windowFactories());
    RegisterSpectrumArithmetic(frmMain.windowFactories());
    // A file named on the command line opens first; the guide follows only when no
    // document window is open afterwards.
    QObject::connect(&frmMain, &FrmMain::startupFileHandled, &frmMain, [&frmMain] {
        if (!frmMain.ActiveForm())
            frmMain.mmuFileNew();
    });
    frmMain.show();
    // The start-up benchmark ends the program as soon as the main window is shown.
    if (qEnvironmentVariableIsSet("HALVEX_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);

    return app.exec();
}
