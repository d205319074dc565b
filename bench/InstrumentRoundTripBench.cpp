// Round trip of "ge 10" and "getwl" through SciTransact against the simulator, as ratios to
// (a) the time the same bytes take on the wire at 115200 baud (10 bits per character) and
// (b) a plain write/read loop on the same pseudo-terminal, measured in the same run.
#include "instrument/SciPort.h"

#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

using namespace halvex;

namespace {

struct Measure {
    double usPerOp = 0;
    qint64 bytesPerOp = 0; // command with CR plus reply
};

Measure viaSciTransact(SciPort &port, const QString &command, int rounds)
{
    QString reply;
    for (int i = 0; i < 20; ++i) // warm-up
        (void)port.SciTransact(command, reply, 5);
    QElapsedTimer clock;
    clock.start();
    int ok = 0;
    for (int i = 0; i < rounds; ++i)
        ok += port.SciTransact(command, reply, 5) ? 1 : 0;
    const qint64 ns = clock.nsecsElapsed();
    if (ok != rounds)
        std::fprintf(stderr, "warning: %d of %d transactions of \"%s\" failed\n", rounds - ok, rounds, qPrintable(command));
    return {double(ns) / 1000.0 / rounds, command.size() + 1 + reply.size()};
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

double viaPlainLoop(const QString &device, const QString &command, int rounds)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tcsetattr(fd, TCSANOW, &tio);
    const QByteArray bytes = command.toLatin1() + '\r';
    for (int i = 0; i < 20; ++i)
        (void)plainExchange(fd, bytes);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        (void)plainExchange(fd, bytes);
    const qint64 ns = clock.nsecsElapsed();
    ::close(fd);
    return double(ns) / 1000.0 / rounds;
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
    std::printf("%-8s %12s %12s %12s %14s %14s\n", "command", "transact us", "plain us", "wire us", "vs wire", "vs plain loop");
    for (const QString &command : {QStringLiteral("ge 10"), QStringLiteral("getwl")}) {
        Measure m;
        {
            SciPort port(nullptr, {sim.devicePath()});
            if (!port.SciOpenPort(1)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.devicePath()));
                return 1;
            }
            m = viaSciTransact(port, command, rounds);
        }
        const double plainUs = viaPlainLoop(sim.devicePath(), command, rounds);
        const double wireUs = double(m.bytesPerOp) * 10.0 / 115200.0 * 1e6;
        std::printf("%-8s %12.1f %12.1f %12.1f %13.3fx %13.3fx\n", qPrintable(command), m.usPerOp, plainUs, wireUs,
                    m.usPerOp / wireUs, m.usPerOp / plainUs);
    }
    return 0;
}
