#include "AllWindows.h"
#include "app/FileTypeRegistration.h"
#include "app/FirstPaintExit.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "shell/FrmMain.h"
#include "shell/LinkExecuteServer.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStringList>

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
    RegisterAllWindows(frmMain.windowFactories());
    // A file named on the command line opens first; the guide follows only when no
    // document window is open afterwards.
    QObject::connect(&frmMain, &FrmMain::startupFileHandled, &frmMain, [&frmMain] {
        if (!frmMain.ActiveForm())
            frmMain.mmuFileNew();
    });
    FirstPaintExit::InstallIfAsked(frmMain); // the start-up benchmark's end
    frmMain.show();

    return app.exec();
}
