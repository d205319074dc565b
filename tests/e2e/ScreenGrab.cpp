// Writes a picture of the screen of $DISPLAY to the file named by the one argument (BMP): what
// the end-to-end tests look at where no window system call tells it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (args.size() != 2 || !screen)
        return 2;
    return screen->grabWindow(0).save(args.at(1), "BMP") ? 0 : 1;
}
