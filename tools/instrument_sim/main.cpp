// halvex-instrument-sim: the spectrophotometer on a pseudo-terminal, for tests and for trying
// the program without an instrument. See --help.
// It sets no locale, so the C library stays in the "C" locale: the numbers of commands, answers,
// options and the control file are read and written with a point whatever the user's locale.
#include "SimControl.h"
#include "SimInstrument.h"
#include "SimOptions.h"
#include "SimReply.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace halvex::sim;

namespace {

void sleepMs(int ms)
{
    if (ms <= 0)
        return;
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Writes everything; gives up when the other side has not taken anything for a second (a
// program that went away and left its input queue full).
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            pollfd p{fd, POLLOUT, 0};
            if (errno == EAGAIN && ::poll(&p, 1, 1000) == 1)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes one reply, pausing as planned. Like the instrument, the simulator does one command at a
// time: what arrives meanwhile waits in the terminal's input queue and is answered afterwards, in
// the order it came.
// `holds` tells whether a held reply must wait on after its echo.
void sendPlan(int master, const ReplyPlan &plan, const std::function<bool()> &holds)
{
    for (const ReplyPlan::Segment &segment : plan.segments) {
        if (&segment != &plan.segments.front()) {
            while (plan.held && holds())
                sleepMs(10);
        }
        sleepMs(segment.pauseMs);
        if (plan.chunkSize <= 0) {
            writeAll(master, segment.bytes.data(), segment.bytes.size());
            continue;
        }
        for (size_t at = 0; at < segment.bytes.size(); at += size_t(plan.chunkSize)) {
            writeAll(master, segment.bytes.data() + at, std::min(segment.bytes.size() - at, size_t(plan.chunkSize)));
            sleepMs(1);
        }
    }
}

// Opens the pseudo-terminal; the simulator keeps the terminal side open itself, in raw mode,
// so that it lives on between the program's opens and closes.
bool openTerminal(int &master, int &slave, std::string &path)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    const char *name = ptsname(master);
    if (name == nullptr)
        return false;
    path = name;
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return false;
    termios tio{};
    if (tcgetattr(slave, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    return tcsetattr(slave, TCSANOW, &tio) == 0;
}

void logCommand(int logFd, const std::string &command)
{
    if (logFd < 0)
        return;
    const std::string line = command + "\n";
    writeAll(logFd, line.data(), line.size());
}

// Says each control line that does not read once, as it appears: not again at each read while it
// stays in the file. `said` holds those of the read before.
void sayUnreadLines(const std::vector<std::string> &unread, std::vector<std::string> &said)
{
    for (const std::string &line : unread) {
        if (std::find(said.begin(), said.end(), line) == said.end())
            std::fprintf(stderr, "halvex-instrument-sim: %s\n", line.c_str());
    }
    said = unread;
}

void handleCommand(const std::string &command, SimInstrument &instrument, const SimOptions &options,
                   ControlFile &controlFile, int master, int logFd, std::vector<std::string> &saidUnread)
{
    logCommand(logFd, command);
    const ControlState control = controlFile.read(std::chrono::system_clock::now());
    sayUnreadLines(control.unread, saidUnread);
    instrument.setSampleAbsorbance(control.hasSampleAbs ? control.sampleAbs : options.sampleAbs);
    instrument.setPositionAbsorbances(control.positionAbs);
    std::vector<Fault> faults = options.faults;
    faults.insert(faults.end(), control.faults.begin(), control.faults.end());

    const std::vector<Fault> applying = FaultsFor(faults, command);
    // A command answered with the refusal alone is one the instrument did not carry out.
    const bool refused = std::any_of(applying.begin(), applying.end(), [](const Fault &f) {
        return f.kind == Fault::Kind::Reply && Unescape(f.value) == kRefusal;
    });
    std::vector<std::string> lines = refused ? std::vector<std::string>{} : instrument.answer(command);
    const int workMs = options.instant ? 0 : WorkTimeMs(refused ? SimWork{} : instrument.lastWork());
    // A hold lasts while the control file lists it: a test answers a command once it has seen it.
    const auto holds = [&] {
        const std::vector<Fault> listed = FaultsFor(controlFile.read(std::chrono::system_clock::now()).faults, command);
        return std::any_of(listed.begin(), listed.end(), [](const Fault &f) { return f.kind == Fault::Kind::Hold; });
    };
    sendPlan(master, PlanReply(command, std::move(lines), applying, workMs), holds);
}

} // namespace

int main(int argc, char **argv)
{
    SimOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "halvex-instrument-sim: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test or script that started us
    signal(SIGPIPE, SIG_IGN);

    int logFd = -1;
    if (!options.logPath.empty()) {
        logFd = ::open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (logFd < 0) {
            std::fprintf(stderr, "halvex-instrument-sim: cannot open log %s: %s\n", options.logPath.c_str(), std::strerror(errno));
            return 1;
        }
    }
    int master = -1;
    int slave = -1;
    std::string path;
    if (!openTerminal(master, slave, path)) {
        std::fprintf(stderr, "halvex-instrument-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    SimInstrument instrument(options.seed, options.noise, options.sampler, options.startWl, options.endWl);
    ControlFile controlFile(options.controlPath);
    std::vector<std::string> saidUnread; // control lines that do not read, said already
    std::string pending;
    char buf[512];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) {
            std::fprintf(stderr, "halvex-instrument-sim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            std::fprintf(stderr, "halvex-instrument-sim: read: %s\n", std::strerror(errno));
            return 1;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\r') {
                handleCommand(pending, instrument, options, controlFile, master, logFd, saidUnread);
                pending.clear();
            } else if (buf[i] != '\n') {
                pending += buf[i];
            }
        }
    }
}
