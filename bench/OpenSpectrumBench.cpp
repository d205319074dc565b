// Opening each document kind through the main window's open road, and handing a spectrum to
// the smoothing and derivative windows, at the kind's largest size against its smallest:
// 10001 against 401 points for the two scans and the hand-offs, 5000 against 3 records for
// the record documents. A timing runs from the command until the window is painted, after
// everything the command posted to the event loop has run; the sizes take turns. Goal: every
// ratio largest / smallest stays at most 1.5. An argument limits the run to the lines whose
// name contains it.
#include "BenchDocuments.h"

#include "documents/common/DocumentWindow.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace halvex;

namespace {

constexpr int kRounds = 10;

// Milliseconds for the command to put a new window up, painted; -1 when no new window came.
double MillisecondsToShow(FrmMain &main, const std::function<void()> &command)
{
    DocumentWindow *before = main.ActiveForm();
    QElapsedTimer timer;
    timer.start();
    command();
    bench::RunPostedWork();
    (void)main.grab();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return main.ActiveForm() && main.ActiveForm() != before ? ms : -1;
}

// Mean milliseconds of the command at the two sizes (the sizes take turns), the windows it
// made closed after each; false when a window did not come.
bool Compare(FrmMain &main, const char *name, int few, int many, const std::function<double(int)> &at, bool &allWithin)
{
    (void)at(few); // warm up
    double fewMs = 0, manyMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double f = at(few), m = at(many);
        if (f < 0 || m < 0) {
            std::fprintf(stderr, "%s: no window came up\n", name);
            return false;
        }
        fewMs += f / kRounds;
        manyMs += m / kRounds;
    }
    const double ratio = manyMs / fewMs;
    allWithin = allWithin && ratio <= 1.5;
    std::printf("%-28s %5d: %7.2f ms, %5d: %7.2f ms, ratio %.2f (goal <= 1.5)\n", name, few, fewMs, many, manyMs, ratio);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main = bench::MakeBenchMainWindow(dir);
    bool allWithin = true;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    for (const bench::DocumentKind &kind : bench::DocumentKinds()) {
        if (!(QLatin1String("open ") + QLatin1String(kind.name)).contains(only))
            continue;
        const QString few = kind.write(dir, kind.fewest), many = kind.write(dir, kind.most);
        if (few.isEmpty() || many.isEmpty())
            return 1;
        const auto open = [&](int records) {
            const double ms = MillisecondsToShow(*main, [&] { main->OpenFileByName(records == kind.fewest ? few : many); });
            bench::CloseDocuments(*main);
            return ms;
        };
        if (!Compare(*main, (QByteArray("open ") + kind.name).constData(), kind.fewest, kind.most, open, allWithin))
            return 1;
    }

    const bench::DocumentKind &scan = bench::DocumentKinds().front();
    const QString few = scan.write(dir, scan.fewest), many = scan.write(dir, scan.most);
    struct HandOff {
        const char *name;
        void (FrmWLS::*command)();
    };
    for (const HandOff &h : {HandOff{"hand-off to smoothing", &FrmWLS::mmuSpectrumSmooth},
                             HandOff{"hand-off to derivative", &FrmWLS::mmuSpectrumDev}}) {
        if (!QLatin1String(h.name).contains(only))
            continue;
        const auto handOff = [&](int points) {
            main->OpenFileByName(points == scan.fewest ? few : many);
            auto *source = dynamic_cast<FrmWLS *>(main->ActiveForm());
            bench::RunPostedWork();
            const double ms = source ? MillisecondsToShow(*main, [&] { (source->*h.command)(); }) : -1;
            bench::CloseDocuments(*main);
            return ms;
        };
        if (!Compare(*main, h.name, scan.fewest, scan.most, handOff, allWithin))
            return 1;
    }
    std::printf("%s\n", allWithin ? "every ratio within its goal" : "a ratio above its goal");
    return 0;
}
