// What one point of a running time scan costs the program while the list and the curve hold
// 10 points against 10000: the real test of a time-scan window (mmuStartTest) against the
// simulator, 10000 points at 0.1 s whose waits run on a clock 25 times faster than real
// time. A point's cost is the CPU time the process spends for it (its side of the "ge 20"
// exchange, the record-list row, the curve segment, the toolbar readouts and the painting in
// its wait); time spent waiting, for the instrument's answer, in the event loop or for the
// processor on a loaded machine, is not counted. The median cost of points 10..109 is set
// against that of points 9900..9999. A figure counts only when the record list then shows
// what a fresh drawing of it shows. Goal: the ratio 10000 / 10 stays at most 1.2.
#include "AllWindows.h"
#include "app/ProcessorTime.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsSettings.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace halvex;

namespace {

constexpr int kPoints = 10000;
constexpr int kSpan = 100; // points averaged at each end

// The record list as the screen shows it, against the list drawn anew.
bool ListShownAsDrawn(FrmTS &doc)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    DataGrid &grid = doc.dataTable().grid(0);
    const QWidget *window = grid.window();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = screen.devicePixelRatio();
    const QImage shown = screen.copy(QRect(grid.mapTo(window, QPoint()) * ratio, grid.size() * ratio));
    return shown.convertToFormat(QImage::Format_RGB32) == grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Notes the CPU time when an event finds a point more measured than the last one did.
class PointWatch : public QObject {
public:
    explicit PointWatch(const FrmTS &doc) : m_doc(doc) { doneAt.reserve(kPoints); }
    std::vector<qint64> doneAt;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        while (int(doneAt.size()) < m_doc.RecordNo())
            doneAt.push_back(ProcessorTimeNs());
        return false;
    }

private:
    const FrmTS &m_doc;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::SimulatorProcess sim;
    if (!sim.start({QStringLiteral("--no-noise")})) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    FrmMainSetup setup;
    setup.configPath = dir.filePath(QStringLiteral("config.ini"));
    auto dialogs = std::make_unique<ScriptedCommonDialog>();
    dialogs->answers = {CommonDialog::Answer::No}; // to saving at the end
    setup.commonDialog = std::move(dialogs);
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{sim.devicePath()}, sim.lockPath());
    setup.waitClock = WaitClock(25);
    FrmMain main(std::move(setup));
    RegisterAllWindows(main.windowFactories());
    main.resize(1200, 800);
    main.show();
    main.mmuOperationConnect();
    if (!main.ConnectFlag) {
        std::fprintf(stderr, "no connection to the simulator\n");
        return 1;
    }
    double wl = 546;
    if (!main.instrument().CmdSetWL(wl))
        return 1;
    main.instrumentState().FrmMainWaveLength = 546;
    main.settings().write(TsSettingKeys::StartSecond, 0);
    main.settings().write(TsSettingKeys::EndSecond, kPoints / 10); // 10001 planned, 10000 measured
    main.settings().write(TsSettingKeys::IntervalSecond, 0); // 0.1 s
    FrmTS doc(main);
    doc.resize(900, 600);
    doc.show();
    doc.BlankDone = true;

    // The CPU time at which the event loop first saw each point measured.
    PointWatch watch(doc);
    qApp->installEventFilter(&watch);
    doc.mmuStartTest(); // the points are read from the event loop until the test ends
    while (doc.isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&watch);
    const std::vector<qint64> &doneAt = watch.doneAt;
    if (doc.RecordNo() != kPoints || int(doneAt.size()) < kPoints) {
        std::fprintf(stderr, "the test measured %d points of %d\n", doc.RecordNo(), kPoints);
        return 1;
    }
    if (!ListShownAsDrawn(doc)) {
        std::fprintf(stderr, "the record list shows other pixels than a fresh drawing of it\n");
        return 1;
    }
    // The median of the points' costs, so that a burst of another process's load on the caches
    // during one point does not move the figure.
    const auto perPoint = [&](int first) {
        std::vector<qint64> costs;
        for (int i = first; i < first + kSpan; ++i)
            costs.push_back(doneAt[size_t(i + 1)] - doneAt[size_t(i)]);
        std::nth_element(costs.begin(), costs.begin() + kSpan / 2, costs.end());
        return double(costs[size_t(kSpan / 2)]) / 1e6;
    };
    const double few = perPoint(10), many = perPoint(kPoints - kSpan - 1);
    std::printf("median CPU per point with 10 points held:    %.3f ms\n", few);
    std::printf("median CPU per point with 10000 points held: %.3f ms\n", many);
    std::printf("ratio 10000 / 10: %.2f (goal <= 1.2)\n", many / few);
    return 0;
}
