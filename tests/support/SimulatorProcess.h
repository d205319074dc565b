#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace halvex::test {

// Runs halvex-instrument-sim for a test: starts it with options, knows its pseudo-terminal
// path, reads its command log and writes its control file (see `halvex-instrument-sim --help`).
// The simulator stops when this object is destroyed.
//
//   SimulatorProcess sim;
//   ASSERT_TRUE(sim.start({"--no-noise", "--fault", "ge:short=7"}));
//   SciPort port(nullptr, {sim.devicePath()}, sim.lockPath());  // or HALVEX_SERIAL_PORTS=<path>
//   ... run commands ...
//   EXPECT_EQ(sim.commands(), QStringList{"check", "connect"});
class SimulatorProcess {
public:
    SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;
    ~SimulatorProcess();

    // How fast the simulator answers: at once (--instant), or in the time the instrument takes
    // (for the few tests of that time).
    enum class Pace { Instant, Instrument };
    // Where the simulator's error output goes: to the test's own, or kept for errorOutput().
    enum class Errors { Forwarded, Kept };

    // Starts the simulator with `options` (the helper adds --log, --control and, at the instant
    // pace, --instant itself); false when it does not print its device path within 30 s.
    [[nodiscard]] bool start(const QStringList &options = {}, Pace pace = Pace::Instant,
                             Errors errors = Errors::Forwarded);
    // Stops the simulator (also done by the destructor).
    void stop();

    // The pseudo-terminal to open: a link to it in this simulator's own folder, which stop()
    // removes (see TerminalLink.h).
    [[nodiscard]] QString devicePath() const { return m_devicePath; }
    // Commands received so far, oldest first, without their CR.
    [[nodiscard]] QStringList commands() const;
    // The last `count` of them: the end of the log, for a failure's message.
    [[nodiscard]] QStringList lastCommands(int count) const;
    // The file the simulator appends each command it receives to.
    [[nodiscard]] QString logPath() const { return m_dir.filePath(QStringLiteral("commands.log")); }
    // What the simulator has written on its error output so far, when started with Errors::Kept.
    [[nodiscard]] QString errorOutput() const;
    // Forgets the commands received so far.
    void clearLog();
    // A transaction lock file private to this simulator: pass it to SciPort so that parallel
    // tests do not wait for each other's transactions.
    [[nodiscard]] QString lockPath() const { return m_dir.filePath(QStringLiteral("ex_sim_sci.lock")); }
    // The control file the simulator reads before every command.
    [[nodiscard]] QString controlPath() const { return m_dir.filePath(QStringLiteral("control.txt")); }
    // Replaces the control file with these lines ("sample-abs 0.5", "fault ge:short=3", ...); the
    // simulator applies it from the next command on.
    [[nodiscard]] bool setControl(const QStringList &lines);

    // The simulator program: $HALVEX_SIMULATOR when set, else the one built with the tests.
    [[nodiscard]] static QString executablePath();

private:
    [[nodiscard]] QString errorsPath() const { return m_dir.filePath(QStringLiteral("errors.txt")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_devicePath;
};

} // namespace halvex::test
