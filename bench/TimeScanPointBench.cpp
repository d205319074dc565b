// What one point of a running time scan costs the program while the list and the curve hold
// 10 points against 10000: the real test of a time-scan window (mmuStartTest) against the
// simulator, 10000 points at 0.1 s whose waits run on a clock 25 times faster than real
// time. A point's cost is the time the program is busy for it (its "ge 20" exchange, the
// record-list row, the curve segment, the toolbar readouts and the painting in its wait), i.e.
// the wall time minus the time the event loop sleeps. Points 10..109 are set against points
// 9900..9999. Goal: the ratio 10000 / 10 stays at most 1.2.
#include "AllWindows.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsSettings.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace halvex;

namespace {

constexpr int kPoints = 10000;
constexpr int kSpan = 100; // points averaged at each end

// The busy time of the process since it started, in nanoseconds: wall time less sleeping.
class BusyClock {
public:
    BusyClock()
    {
        m_wall.start();
        QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { m_asleep.start(); });
        QObject::connect(d, &QAbstractEventDispatcher::awake, [this] {
            if (m_asleep.isValid())
                m_sleptNs += m_asleep.nsecsElapsed();
            m_asleep.invalidate();
        });
    }
    [[nodiscard]] qint64 busyNs() const { return m_wall.nsecsElapsed() - m_sleptNs; }

private:
    QElapsedTimer m_wall, m_asleep;
    qint64 m_sleptNs = 0;
};

// Notes the busy time when an event finds a point more measured than the last one did.
class PointWatch : public QObject {
public:
    PointWatch(const FrmTS &doc, const BusyClock &busy) : m_doc(doc), m_busy(busy) { doneAt.reserve(kPoints); }
    std::vector<qint64> doneAt;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        while (int(doneAt.size()) < m_doc.RecordNo())
            doneAt.push_back(m_busy.busyNs());
        return false;
    }

private:
    const FrmTS &m_doc;
    const BusyClock &m_busy;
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
    setup.openExportedFiles = false;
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

    // The busy time at which the event loop first saw each point measured.
    BusyClock busy;
    PointWatch watch(doc, busy);
    qApp->installEventFilter(&watch);
    doc.mmuStartTest();
    qApp->removeEventFilter(&watch);
    const std::vector<qint64> &doneAt = watch.doneAt;
    if (doc.RecordNo() != kPoints || int(doneAt.size()) < kPoints) {
        std::fprintf(stderr, "the test measured %d points of %d\n", doc.RecordNo(), kPoints);
        return 1;
    }
    const auto perPoint = [&](int first) { return double(doneAt[size_t(first + kSpan)] - doneAt[size_t(first)]) / 1e6 / kSpan; };
    const double few = perPoint(10), many = perPoint(kPoints - kSpan - 1);
    std::printf("busy per point with 10 points held:    %.3f ms\n", few);
    std::printf("busy per point with 10000 points held: %.3f ms\n", many);
    std::printf("ratio 10000 / 10: %.2f (goal <= 1.2)\n", many / few);
    return 0;
}
