// The start-up benchmark's baseline: a Qt widgets program whose main window, at the program's
// first size, has a bar of three menus; it ends at the window's first paint.
#include "app/FirstPaintExit.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char *title : {"&File", "&Edit", "&Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("&Open"));
        menu->addAction(QStringLiteral("&Close"));
    }
    window.resize(792, 566); // 11880 x 8490 twips, the program's main window when nothing is stored
    halvex::FirstPaintExit::InstallIfAsked(window);
    window.show();
    return app.exec();
}
