// The work a time scan does per point besides its interval and its "ge 20" exchange: the
// record-list row, the curve segment, the two toolbar readouts and one wake of the event loop,
// done on a time-scan window's own list and curve while they hold 10 and 10000 points. Each is
// printed as a ratio to the "ge 20" round trip against the simulator, measured in the same run
// through the window's own instrument link; the work must not grow with the points held.
#include "documents/common/CurveView.h"
#include "documents/common/DataGrid.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/time_scan/TsRegistration.h"
#include "app/NumberText.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include "SimulatorProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace halvex;

namespace {

constexpr int kRounds = 200;

double MillisecondsPer(int rounds, const std::function<void(int)> &step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        step(i);
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

// A window holding `held` points: its curve from a file, its list as a test writes it.
std::unique_ptr<FrmTS> WindowHolding(FrmMain &main, const QTemporaryDir &dir, int held)
{
    TimeScanFileData d;
    d.WorkWL = 546;
    d.TS_EndSecond = 20000;
    d.IntervalSecond = 3;
    d.DisplayMode = 1;
    d.TS_AbsTop = 1;
    d.TS_TransTop = 100;
    d.BlankFullEnergy = 30000;
    d.BlankBaseEnergy = 100;
    for (int i = 0; i < held; ++i)
        d.points.push_back({int32_t(15000 + 5000 * std::sin(i * 0.01)), double(i)});
    const QString path = dir.filePath(QStringLiteral("held%1.tis").arg(held));
    if (!WriteTimeScanFile(path, d))
        return nullptr;
    auto doc = std::make_unique<FrmTS>(main);
    doc->resize(900, 600);
    doc->show();
    doc->mmuOpenFile(path);
    DataGrid &grid = doc->dataTable().grid(0);
    grid.setRowSource(0, {});
    grid.setRows(held + 1);
    for (int i = 0; i < held; ++i)
        for (int c = 0; c < 8; ++c)
            grid.setText(i + 1, c, QString::number(i));
    QApplication::processEvents();
    return doc;
}

// One point's work after its reading, as the measuring loop does it.
double PointWork(FrmMain &main, FrmTS &doc, int held)
{
    DataGrid &grid = doc.dataTable().grid(0);
    return MillisecondsPer(kRounds, [&](int k) {
        const int i = held + k;
        const double abs = 0.5 + 0.1 * std::sin(i * 0.01);
        grid.setRows(i + 2);
        grid.setText(i + 1, 0, FormatWhole(i + 1));
        grid.setText(i + 1, 1, FormatPattern(i, QStringLiteral("0.0 s")));
        grid.setText(i + 1, 2, FormatPattern(abs, main.AbsStrFormat));
        grid.setText(i + 1, 3, FormatPattern(100 * std::pow(10.0, -abs), main.TransStrFormat));
        for (int c = 4; c < 8; ++c)
            grid.setText(i + 1, c, FormatWhole(i));
        grid.scrollToBottom();
        doc.curveView().appendPoint(0, i, abs);
        main.ToolsBarAbsData(abs);
        main.ToolsBarTransData(100 * std::pow(10.0, -abs));
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    test::SimulatorProcess sim;
    if (!sim.start({QStringLiteral("--no-noise")})) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    FrmMainSetup setup;
    setup.configPath = dir.filePath(QStringLiteral("config.ini"));
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{sim.devicePath()}, sim.lockPath());
    FrmMain main(std::move(setup));
    RegisterTimeScan(main.windowFactories());
    main.mmuOperationConnect();
    if (!main.ConnectFlag) {
        std::fprintf(stderr, "no connection to the simulator\n");
        return 1;
    }
    main.SampleTimerStop();

    const double exchange = MillisecondsPer(50, [&](int) {
        int32_t count = 20;
        (void)main.instrument().CmdGetEnergy(count);
    });
    auto few = WindowHolding(main, dir, 10);
    auto many = WindowHolding(main, dir, 10000);
    if (!few || !many)
        return 1;
    const double workFew = PointWork(main, *few, 10);
    const double workMany = PointWork(main, *many, 10000);
    std::printf("\"ge 20\" round trip: %.3f ms\n", exchange);
    std::printf("work per point, 10 points held:    %.3f ms = %.3f x the exchange\n", workFew, workFew / exchange);
    std::printf("work per point, 10000 points held: %.3f ms = %.3f x the exchange\n", workMany, workMany / exchange);
    std::printf("growth (10000 / 10): %.2f\n", workMany / workFew);
    return 0;
}
