/*
 * Runs the simulator as a child process whose log, control file, error file and terminal link all
 * live in one private temporary folder. start() passes it the log and control paths, waits for its
 * first output line (a pseudo-terminal), and links to that terminal from the folder. Later calls
 * read or truncate the log the simulator appends to, or replace the control file whole. stop(),
 * which the destructor also runs, removes the link and any dead holder's lock before ending the
 * process.
 */
#include "SimulatorProcess.h"

#include "TerminalLink.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>

namespace halvex::test {
namespace {
// Bounds the wait for the process to start, the wait for its first line, and each of stop()'s two
// waits, so stop() can take up to twice this.
constexpr int kStartWaitMs = 30000;
}

SimulatorProcess::SimulatorProcess() = default;

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

QString SimulatorProcess::executablePath()
{
    const QString fromEnv = qEnvironmentVariable("HALVEX_SIMULATOR");
    return fromEnv.isEmpty() ? QStringLiteral(HALVEX_SIMULATOR_PATH) : fromEnv;
}

bool SimulatorProcess::start(const QStringList &options, Pace pace, Errors errors)
{
    // Refuses when the folder could not be made or a process is still running; m_devicePath keeps
    // its earlier value then.
    if (!m_dir.isValid() || m_process.state() != QProcess::NotRunning)
        return false;
    QStringList args = options;
    if (pace == Pace::Instant)
        args << QStringLiteral("--instant");
    args << QStringLiteral("--log") << m_dir.filePath(QStringLiteral("commands.log")) << QStringLiteral("--control")
         << controlPath();
    const bool kept = errors == Errors::Kept;
    m_process.setProcessChannelMode(kept ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    m_process.setStandardErrorFile(kept ? errorsPath() : QString());
    m_process.start(executablePath(), args);
    if (!m_process.waitForStarted(kStartWaitMs))
        return false;
    // One deadline for the whole wait for a line, so partial reads do not each get a fresh 30 s.
    const QDeadlineTimer deadline(kStartWaitMs);
    while (!m_process.canReadLine()) {
        // At least 1 ms, so a deadline at its very end does not become a zero-length wait that
        // fails before data can arrive.
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return false;
    }
    const QString terminal = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    // An empty first line, or a link that cannot be made, leaves the path empty, and start()
    // returns false.
    m_devicePath = terminal.isEmpty() ? QString() : TerminalLink(terminal, m_dir.path());
    return !m_devicePath.isEmpty();
}

void SimulatorProcess::stop()
{
    // Its terminal's number goes to the next terminal made, maybe another test's: the name
    // handed out leads nowhere from now on. A program that had it open and was stopped by a
    // signal left its lock of the name behind.
    if (!m_devicePath.isEmpty()) {
        QFile::remove(m_devicePath);
        DropDeadSerialLock(m_devicePath);
    }
    if (m_process.state() == QProcess::NotRunning)
        return;
    // If the process does not end within the limit after terminate(), it is killed and awaited
    // once more.
    m_process.terminate();
    if (!m_process.waitForFinished(kStartWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kStartWaitMs);
    }
}

QStringList SimulatorProcess::commands() const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    // The final newline leaves an empty last piece, which the loop skips along with any blank
    // lines.
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            out << QString::fromLatin1(line);
    }
    return out;
}

QStringList SimulatorProcess::lastCommands(int count) const
{
    const QStringList all = commands();
    // With 5 commands, count 3 gives mid(2), the last 3; count 10 gives mid(0), all of them.
    return all.mid(qMax(qsizetype(0), all.size() - count));
}

QString SimulatorProcess::errorOutput() const
{
    QFile errors(errorsPath());
    // Empty under Errors::Forwarded, where the file is never written.
    return errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll()) : QString();
}

void SimulatorProcess::clearLog()
{
    QFile log(logPath());
    if (log.exists())
        (void)log.resize(0); // the simulator appends, so it goes on at the new end
}

bool SimulatorProcess::setControl(const QStringList &lines)
{
    // QSaveFile writes a temporary file and renames it on commit(), so the simulator never reads a
    // partly written control file.
    QSaveFile file(controlPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Every line ends with '\n', the last one too; characters outside Latin-1 become '?'.
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
    return file.commit();
}

} // namespace halvex::test
