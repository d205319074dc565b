// Round trip of "ge 10" and "getwl" against the simulator on a pseudo-terminal: SciTransact,
// which waits for the reply on the event loop, against a plain C write/poll/read loop on the
// same terminal. The two run in alternating blocks, so that load on
// the machine falls on both alike; the figure the goal is stated in (at most 1.15) is the median
// of the blocks' ratios link / loop, which a burst of load on one block does not move.
#include "instrument/SciPort.h"

#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace halvex;

namespace {

constexpr int kBlocks = 20;

// Nanoseconds for `rounds` transactions on a port opened for the block.
qint64 linkBlock(const halvex::test::SimulatorProcess &sim, const QString &command, int rounds, int &failed)
{
    SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());
    if (!port.SciOpenPort(1))
        return -1;
    QString reply;
    for (int i = 0; i < 5; ++i) // warm-up
        (void)port.SciTransact(command, reply, 5);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        failed += port.SciTransact(command, reply, 5) ? 0 : 1;
    return clock.nsecsElapsed();
}

// Plain POSIX exchange: write the command, read until the prompt.
bool plainExchange(int fd, const QByteArray &command)
{
    if (::write(fd, command.constData(), size_t(command.size())) != command.size())
        return false;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        if (buf[n - 1] == '>')
            return true;
    }
}

// Nanoseconds for `rounds` plain exchanges on the terminal opened for the block.
qint64 loopBlock(const QString &device, const QString &command, int rounds)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIFLUSH);
    const QByteArray bytes = command.toLatin1() + '\r';
    for (int i = 0; i < 5; ++i)
        (void)plainExchange(fd, bytes);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        (void)plainExchange(fd, bytes);
    const qint64 ns = clock.nsecsElapsed();
    ::close(fd);
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    halvex::test::SimulatorProcess sim;
    if (!sim.start({"--no-noise"})) {
        std::fprintf(stderr, "cannot start the simulator %s\n", qPrintable(halvex::test::SimulatorProcess::executablePath()));
        return 1;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int perBlock = std::max(1, rounds / kBlocks);
    std::printf("%-8s %12s %12s %14s\n", "command", "link us", "loop us", "median ratio");
    for (const QString &command : {QStringLiteral("ge 10"), QStringLiteral("getwl")}) {
        qint64 linkNs = 0, loopNs = 0;
        std::vector<double> ratios;
        int failed = 0;
        for (int block = 0; block < kBlocks; ++block) {
            const qint64 link = linkBlock(sim, command, perBlock, failed);
            const qint64 loop = loopBlock(sim.devicePath(), command, perBlock);
            if (link < 0 || loop < 0) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.devicePath()));
                return 1;
            }
            linkNs += link;
            loopNs += loop;
            ratios.push_back(double(link) / double(loop));
        }
        if (failed > 0)
            std::fprintf(stderr, "warning: %d transactions of \"%s\" failed\n", failed, qPrintable(command));
        const double n = double(perBlock) * kBlocks;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        std::printf("%-8s %12.1f %12.1f %13.3fx\n", qPrintable(command), double(linkNs) / 1000.0 / n,
                    double(loopNs) / 1000.0 / n, ratios[ratios.size() / 2]);
    }
    return 0;
}
