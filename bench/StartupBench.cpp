// Start-up of the program up to its main window shown, against a minimal Qt widgets program
// that shows one main window, both started as processes in the same run. The program starts
// once first, so that the measured starts find their settings and file-type registration in
// place as every start after the first does. The two programs take turns; prints the median
// times and their ratio. Goal: the ratio stays at most 1.6. The program's run ends with its
// quit request right after the main window is shown; the main window, closed by the quit,
// stops its start-up timers, so the new-file guide that follows the shown window (due 1 ms
// after the window's creation, in the same event-loop pass) is not part of the time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 15;

// Wall time of one start to its end, in milliseconds; negative when the program failed.
double StartMillis(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVEX_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("HALVEX_SERIAL_PORTS"), dir.filePath(QStringLiteral("no-port")));
    env.insert(QStringLiteral("HALVEX_QUIT_WHEN_SHOWN"), QStringLiteral("1"));

    const QString program = QStringLiteral(HALVEX_PROGRAM_PATH);
    const QString baseline = QStringLiteral(HALVEX_MINIMAL_WINDOW_PATH);
    if (StartMillis(program, env) < 0 || StartMillis(baseline, env) < 0) {
        std::fprintf(stderr, "a program did not start and end cleanly\n");
        return 1;
    }
    std::vector<double> programTimes;
    std::vector<double> baselineTimes;
    for (int round = 0; round < kRounds; ++round) {
        programTimes.push_back(StartMillis(program, env));
        baselineTimes.push_back(StartMillis(baseline, env));
    }
    const double programMs = Median(programTimes);
    const double baselineMs = Median(baselineTimes);
    std::printf("start-up to the main window shown:      %.1f ms\n", programMs);
    std::printf("minimal program showing one main window: %.1f ms\n", baselineMs);
    std::printf("ratio:                                   %.2f (goal <= 1.6)\n", programMs / baselineMs);
    return 0;
}
