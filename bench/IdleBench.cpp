// What the program costs while it stands connected and idle: the processor time per second of
// the main window connected to the simulator at the instrument's pace (its live readings, one
// "ge 10" every 100 ms, the readouts, the status-bar clock) against a baseline in the same
// process: the main window with its live readings paused while a bare loop sends the same
// reading at the same pace to a second simulator and reads the answer when the terminal wakes
// it, the least that traffic can cost. The two run in alternating blocks, so that load on the
// machine falls on both alike. Prints each one's share of a processor, and the median of the
// blocks' ratios program / baseline. Goal: the program's share stays under 1 %.
#include "AllWindows.h"
#include "BenchStats.h"
#include "app/ProcessorTime.h"
#include "documents/common/SamplingPause.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace halvex;
using halvex::bench::Quantile;

namespace {

constexpr int kBlocks = 6;
constexpr int kReadingIntervalMs = 100;

// One "ge 10" every interval on a raw terminal, its answer read as the terminal has it.
class BareReadings {
public:
    explicit BareReadings(const QString &device)
        : m_fd(::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (m_fd < 0)
            return;
        termios tio{};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        cfsetspeed(&tio, B115200);
        tcsetattr(m_fd, TCSANOW, &tio);
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readAnswer(); });
        m_timer.setInterval(kReadingIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ask(); });
    }
    ~BareReadings()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BareReadings(const BareReadings &) = delete;
    BareReadings &operator=(const BareReadings &) = delete;

    [[nodiscard]] bool ok() const { return m_fd >= 0; }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    [[nodiscard]] int answers() const { return m_answers; }

private:
    void ask()
    {
        if (m_waiting)
            return; // as the program does, no reading while one is under way
        static const char command[] = "ge 10\r";
        m_waiting = ::write(m_fd, command, sizeof command - 1) == sizeof command - 1;
    }
    void readAnswer()
    {
        char bytes[4096];
        const ssize_t n = ::read(m_fd, bytes, sizeof bytes);
        if (n > 0 && bytes[n - 1] == '>') {
            m_waiting = false;
            ++m_answers;
        }
    }

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer;
    bool m_waiting = false;
    int m_answers = 0;
};

// The processor time of the process in a stretch of its event loop, as a share of the wall time
// (1 = one processor).
double ShareOfBlock(int milliseconds)
{
    QElapsedTimer wall;
    wall.start();
    const qint64 used = ProcessorTimeNs();
    QEventLoop loop; // quitting the application would end the exchanges' own waits too
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return double(ProcessorTimeNs() - used) / double(wall.nsecsElapsed());
}

void PrintSpread(const char *label, const std::vector<double> &values, double scale, const char *unit)
{
    std::printf("%-40s %7.3f%s (quartiles %.3f-%.3f, range %.3f-%.3f)\n", label, scale * Quantile(values, 0.5), unit,
                scale * Quantile(values, 0.25), scale * Quantile(values, 0.75), scale * Quantile(values, 0),
                scale * Quantile(values, 1));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int blockMs = (argc > 1 ? std::max(1, std::atoi(argv[1])) : 10) * 1000;
    test::SimulatorProcess programSim, bareSim;
    if (!programSim.start({QStringLiteral("--no-noise")}, test::SimulatorProcess::Pace::Instrument)
        || !bareSim.start({QStringLiteral("--no-noise")}, test::SimulatorProcess::Pace::Instrument)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    FrmMainSetup setup;
    setup.configPath = dir.filePath(QStringLiteral("config.ini"));
    setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{programSim.devicePath()}, programSim.lockPath());
    setup.autoConnect = false;
    setup.sampleIntervalMs = kReadingIntervalMs;
    FrmMain main(std::move(setup));
    RegisterAllWindows(main.windowFactories());
    main.resize(1200, 800);
    main.show();
    main.mmuOperationConnect();
    BareReadings bare(bareSim.devicePath());
    if (!main.ConnectFlag || !bare.ok()) {
        std::fprintf(stderr, "no connection to the simulator\n");
        return 1;
    }
    (void)ShareOfBlock(2000); // the first readouts and paints settle

    std::vector<double> program, baseline, ratios;
    for (int block = 0; block < kBlocks; ++block) {
        const double idle = ShareOfBlock(blockMs);
        double least = 0;
        {
            SamplingPause pause(main);
            bare.start();
            least = ShareOfBlock(blockMs);
            bare.stop();
        }
        program.push_back(idle);
        baseline.push_back(least);
        ratios.push_back(idle / least);
    }
    if (programSim.commands().count(QStringLiteral("ge 10")) < kBlocks * blockMs / kReadingIntervalMs / 2
        || bare.answers() < kBlocks * blockMs / kReadingIntervalMs / 2) {
        std::fprintf(stderr, "fewer live readings than the pace allows: the figures do not hold\n");
        return 1;
    }
    PrintSpread("connected and idle, share of a CPU:", program, 100, " %");
    PrintSpread("bare readings at the same pace:", baseline, 100, " %");
    PrintSpread("ratio of each block pair:", ratios, 1, "");
    std::printf("connected and idle: %.3f %% of a CPU (goal < 1 %%), %.2f times the bare readings\n",
                100 * Quantile(program, 0.5), Quantile(ratios, 0.5));
    return 0;
}
