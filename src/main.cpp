#include "AllWindows.h"
#include "app/CNumberLocale.h"
#include "app/DesktopDatabaseTools.h"
#include "app/FileTypeRegistration.h"
#include "app/FirstPaintExit.h"
#include "app/FormFont.h"
#include "app/FreedMemory.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "shell/FrmMain.h"
#include "shell/LinkExecuteServer.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStringList>

using namespace halvex;

// Start-up: choose the user-interface font and show the main window; once it has painted its
// first picture, register the data file types and offer the new-file guide after the
// command-line file (if any) has been handled.
int main(int argc, char *argv[])
{
    MergeFreedMemoryAtOnce();
    QApplication app(argc, argv);
    UseCNumbersInCLibrary(); // the application object has just set the user's locale

    const UiFont uiFont = InitLanguageFont(QLocale::system());
    ApplyApplicationFont(uiFont);

    // The desktop's database tools that the registration starts; the program's end waits for them.
    DesktopDatabaseTools databaseTools;
    FrmMainSetup setup;
    setup.configPath = ConfigFilePath(QCoreApplication::applicationDirPath());
    setup.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    setup.uiFont = uiFont;
    setup.linkServerName = LinkExecuteServer::defaultServerName();
    setup.startAfterFirstPicture = true;
    FrmMain frmMain(std::move(setup));
    RegisterAllWindows(frmMain.windowFactories());
    QObject::connect(&frmMain, &FrmMain::startupBegun, &frmMain, [&databaseTools] {
        RegisterFileTypes(QCoreApplication::applicationFilePath(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), &databaseTools);
    });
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
