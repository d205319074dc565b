// What the program costs while it stands connected and idle: the processor time per second of
// the main window connected to the simulator at the instrument's pace (its live readings, one
// "ge 10" every 100 ms, the readouts, the status-bar clock) against a baseline measured at the
// same time: a bare reader in a process of its own (this program started again with
// --bare-reader), which sends the same reading at the same pace to a second simulator and reads
// the answer with poll and read, the least that traffic can cost. Each block runs both side by
// side, so that load on the machine falls on both alike. Prints each one's share of a
// processor, and the median of the blocks' ratios program / bare reader. Goals: the program's
// share under 1 %, and under 2 times the bare reader's.
#include "AllWindows.h"
#include "BenchStats.h"
#include "app/ProcessorTime.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

using namespace halvex;
using halvex::bench::Quantile;

namespace {

constexpr int kBlocks = 6;
constexpr int kReadingIntervalMs = 100;

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The bare reader: for `milliseconds`, one "ge 10" every interval on the raw terminal, unless the
// last one is not yet answered, each answer read as the terminal has it. Prints its processor
// time, its wall time (both in ns) and the answers it read.
int BareReader(const char *device, int milliseconds)
{
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tcsetattr(fd, TCSANOW, &tio);
    static const char command[] = "ge 10\r";
    const qint64 cpuStart = ProcessorTimeNs();
    const qint64 start = MonotonicNs();
    const qint64 end = start + qint64(milliseconds) * 1000000;
    qint64 due = start;
    bool waiting = false;
    int answers = 0;
    for (qint64 now = start; now < end; now = MonotonicNs()) {
        if (now >= due) {
            if (!waiting)
                waiting = ::write(fd, command, sizeof command - 1) == sizeof command - 1;
            due += qint64(kReadingIntervalMs) * 1000000;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int((std::min(due, end) - now + 999999) / 1000000)) > 0) {
            char bytes[4096];
            const ssize_t n = ::read(fd, bytes, sizeof bytes);
            if (n > 0 && bytes[n - 1] == '>') {
                waiting = false;
                ++answers;
            }
        }
    }
    std::printf("%lld %lld %d\n", static_cast<long long>(ProcessorTimeNs() - cpuStart),
                static_cast<long long>(MonotonicNs() - start), answers);
    ::close(fd);
    return 0;
}

struct Block {
    double program = 0; // share of a processor
    double bare = 0;
    int bareAnswers = 0;
};

// One block: the bare reader runs for `milliseconds` in its own process while this process's
// event loop runs; each share is of its own process's wall time.
bool RunBlock(const QString &bareDevice, int milliseconds, Block &block)
{
    // Its figures go through a file: pipes to it would be watched by this process's loop too.
    QTemporaryDir dir;
    const QString figures = dir.filePath(QStringLiteral("figures"));
    QProcess bare;
    bare.setStandardInputFile(QProcess::nullDevice());
    bare.setStandardOutputFile(figures);
    bare.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop; // quitting the application would end the exchanges' own waits too
    QObject::connect(&bare, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&bare, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const qint64 used = ProcessorTimeNs();
    bare.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--bare-reader"), bareDevice, QString::number(milliseconds)});
    loop.exec();
    block.program = double(ProcessorTimeNs() - used) / double(wall.nsecsElapsed());
    QFile file(figures);
    long long cpu = 0, ns = 0;
    if (bare.exitCode() != 0 || !file.open(QIODevice::ReadOnly)
        || std::sscanf(file.readAll().constData(), "%lld %lld %d", &cpu, &ns, &block.bareAnswers) != 3
        || ns <= 0)
        return false;
    block.bare = double(cpu) / double(ns);
    return true;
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
    if (argc == 4 && std::strcmp(argv[1], "--bare-reader") == 0)
        return BareReader(argv[2], std::atoi(argv[3]));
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
    if (!main.ConnectFlag) {
        std::fprintf(stderr, "no connection to the simulator\n");
        return 1;
    }
    {
        QEventLoop settle; // the first readouts and paints
        QTimer::singleShot(2000, &settle, &QEventLoop::quit);
        settle.exec();
    }

    const auto before = programSim.commands().count(QStringLiteral("ge 10"));
    std::vector<double> program, baseline, ratios;
    int bareAnswers = 0;
    for (int i = 0; i < kBlocks; ++i) {
        Block block;
        if (!RunBlock(bareSim.devicePath(), blockMs, block)) {
            std::fprintf(stderr, "the bare reader failed\n");
            return 1;
        }
        program.push_back(block.program);
        baseline.push_back(block.bare);
        ratios.push_back(block.program / block.bare);
        bareAnswers += block.bareAnswers;
    }
    const int paced = kBlocks * blockMs / kReadingIntervalMs;
    if (programSim.commands().count(QStringLiteral("ge 10")) - before < paced / 2 || bareAnswers < paced / 2) {
        std::fprintf(stderr, "fewer live readings than the pace allows: the figures do not hold\n");
        return 1;
    }
    PrintSpread("connected and idle, share of a CPU:", program, 100, " %");
    PrintSpread("bare reader at the same pace:", baseline, 100, " %");
    PrintSpread("ratio of each block:", ratios, 1, "");
    std::printf("connected and idle: %.3f %% of a CPU (goal < 1 %%), %.2f times the bare reader (goal < 2)\n",
                100 * Quantile(program, 0.5), Quantile(ratios, 0.5));
    return 0;
}
