// The live readings' pace while an open file dialog lists a folder where files keep coming and
// going (about 100 a second, of one type, under an icon theme without a cache), against their
// pace beside the same dialog on the same folder at rest. The main window stands connected to the
// simulator at the instrument's pace (one "ge 10" every 100 ms); turns of 10 readings at rest and
// 10 churning alternate, so that load on the machine falls on both alike. Prints the medians of
// the turns and their ratio churning / at rest. Goal: at most 1.5 (a dialog that searched the
// theme for every file on each change made it about 20).
#include "AllWindows.h"
#include "BenchStats.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"
#include "shell/WidgetCommonDialog.h"

#include "FolderChurn.h"
#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"
#include "TestDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

using namespace halvex;

namespace {

constexpr int kTurns = 7;
constexpr int kReadings = 10; // a turn
constexpr int kLimitMs = 120000; // for anything to happen

// Runs the event loop until `done` holds, looking every 10 ms; false after kLimitMs.
bool RunUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.hasExpired(kLimitMs))
            loop.quit();
    });
    look.start(10);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The file dialog keeps its history and layout in the configuration folder: its own here,
    // not the user's.
    LeaveTheDesktop();
    const OwnFolders folders;
    QApplication app(argc, argv);
    test::SimulatorProcess sim;
    if (!sim.start({QStringLiteral("--no-noise")}, test::SimulatorProcess::Pace::Instrument)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    QTemporaryDir icons;
    QTemporaryDir listed;
    if (!test::WriteUncachedTheme(icons.path())) {
        std::fprintf(stderr, "the icon theme could not be written\n");
        return 1;
    }
    QIcon::setThemeSearchPaths(QStringList{icons.path()} + QIcon::themeSearchPaths());
    for (int i = 0; i < 50; ++i)
        if (!QFile(listed.filePath(QStringLiteral("data-%1").arg(i))).open(QIODevice::WriteOnly))
            return 1;

    FrmMainSetup setup;
    setup.configPath = dir.filePath(QStringLiteral("config.ini"));
    setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{sim.devicePath()}, sim.lockPath());
    setup.autoConnect = false;
    FrmMain main(std::move(setup));
    RegisterAllWindows(main.windowFactories());
    main.show();
    main.mmuOperationConnect();
    if (!main.ConnectFlag || !main.sampleTimerActive()) {
        std::fprintf(stderr, "no live readings from the simulator\n");
        return 1;
    }

    test::FolderChurn churn(listed.path());
    const auto readings = [&] { return int(sim.commands().count(QStringLiteral("ge 10"))); };
    // The time the next kReadings readings take.
    const auto timeTurn = [&]() -> double {
        const int target = readings() + kReadings;
        QElapsedTimer clock;
        clock.start();
        return RunUntil([&] { return readings() >= target; }) ? double(clock.elapsed()) : -1.0;
    };
    std::vector<double> atRest, churning;
    bool failed = false;
    QTimer::singleShot(0, &main, [&] {
        QFileDialog *dialog = nullptr;
        if (!RunUntil([&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); })) {
            failed = true;
            return;
        }
        const auto *model = dialog->findChild<QFileSystemModel *>();
        const QString last = listed.filePath(QStringLiteral("data-49"));
        failed = !model || !RunUntil([&] { return !model->index(last, 2).data().toString().isEmpty(); });
        for (int turn = 0; turn < kTurns && !failed; ++turn) {
            churn.setRunning(false);
            atRest.push_back(timeTurn());
            churn.setRunning(true);
            churning.push_back(timeTurn());
            failed = atRest.back() < 0 || churning.back() < 0;
        }
        churn.setRunning(false);
        dialog->reject();
    });
    WidgetCommonDialog dialogs;
    (void)dialogs.openFileName(&main, QStringLiteral("Open"), QStringLiteral("All Files(*)|*"), listed.path());
    if (failed) {
        std::fprintf(stderr, "the dialog did not list the folder, or the readings stopped\n");
        return 1;
    }
    const double rest = bench::Quantile(atRest, 0.5), busy = bench::Quantile(churning, 0.5);
    std::printf("median time of %d readings, folder at rest: %.0f ms\n", kReadings, rest);
    std::printf("median time of %d readings, folder churning: %.0f ms\n", kReadings, busy);
    std::printf("ratio churning / at rest: %.2f (goal <= 1.5)\n", busy / rest);
    return 0;
}
