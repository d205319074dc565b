// Start-up of the program to the first paint of its main window, against a minimal Qt widgets
// program whose main window has a bar of three menus, both started as processes on the display
// the program would use (run under xvfb-run on a machine without one; `--offscreen` uses Qt's
// offscreen platform instead). Each program writes a line at its main window's first paint
// event and ends; a time runs from the process start to that line. The program starts once
// first, so that the measured starts find their settings file in place as every start after
// the first does. Each round runs both, in turns that swap from round to
// round; prints the medians with their spread and the ratio (and the processor time each program
// had used by its first paint, which load on the machine stretches less). Goal: the ratio of the
// median times stays at most 1.6.
#include "BenchStats.h"
#include "app/FirstPaintExit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using halvex::FirstPaintExit;
using halvex::bench::Quantile;

namespace {

constexpr int kRounds = 15;
constexpr int kLimitMs = 60000;

// One start: milliseconds from the start to the first-paint line, and the processor time the
// program had used by then.
struct Start {
    double wallMs = -1; // negative when the program did not paint or did not end cleanly
    double cpuMs = -1;
};

Start StartToFirstPaint(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    Start start;
    const QByteArray marker(FirstPaintExit::kFirstPaintLine);
    while (start.wallMs < 0 && process.waitForReadyRead(int(std::max<qint64>(1, kLimitMs - timer.elapsed())))) {
        while (start.wallMs < 0 && process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (line.startsWith(marker)) {
                start.wallMs = double(timer.nsecsElapsed()) / 1e6;
                start.cpuMs = line.mid(marker.size()).trimmed().toDouble() / 1e3;
            }
        }
    }
    if (!process.waitForFinished(kLimitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return start;
}

void PrintSpread(const char *label, const std::vector<double> &values, const char *unit)
{
    std::printf("%-44s %7.2f%s (quartiles %.2f-%.2f, range %.2f-%.2f)\n", label, Quantile(values, 0.5), unit,
                Quantile(values, 0.25), Quantile(values, 0.75), Quantile(values, 0), Quantile(values, 1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (QCoreApplication::arguments().contains(QStringLiteral("--offscreen"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY"))
               && !env.contains(QStringLiteral("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "no display: run under xvfb-run, or pass --offscreen\n");
        return 1;
    }
    env.insert(QStringLiteral("HALVEX_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("HALVEX_SERIAL_PORTS"), dir.filePath(QStringLiteral("no-port")));
    env.insert(QLatin1String(FirstPaintExit::kEnvironmentVariable), QStringLiteral("1"));

    const QString program = QStringLiteral(HALVEX_PROGRAM_PATH);
    const QString baseline = QStringLiteral(HALVEX_MINIMAL_WINDOW_PATH);
    if (StartToFirstPaint(program, env).wallMs < 0 || StartToFirstPaint(baseline, env).wallMs < 0) {
        std::fprintf(stderr, "a program did not paint its window and end cleanly\n");
        return 1;
    }
    std::vector<double> programWall, baselineWall, wallRatios, programCpu, baselineCpu;
    for (int round = 0; round < kRounds; ++round) {
        const bool programFirst = round % 2 == 0;
        const Start first = StartToFirstPaint(programFirst ? program : baseline, env);
        const Start second = StartToFirstPaint(programFirst ? baseline : program, env);
        if (first.wallMs < 0 || second.wallMs < 0) {
            std::fprintf(stderr, "a program did not paint its window and end cleanly\n");
            return 1;
        }
        const Start &p = programFirst ? first : second, &b = programFirst ? second : first;
        programWall.push_back(p.wallMs);
        baselineWall.push_back(b.wallMs);
        wallRatios.push_back(p.wallMs / b.wallMs);
        programCpu.push_back(p.cpuMs);
        baselineCpu.push_back(b.cpuMs);
    }
    PrintSpread("start-up to the main window's first paint:", programWall, " ms");
    PrintSpread("minimal program with a three-menu bar:", baselineWall, " ms");
    PrintSpread("ratio of each round's pair:", wallRatios, "");
    PrintSpread("processor time of the program by then:", programCpu, " ms");
    PrintSpread("processor time of the minimal program:", baselineCpu, " ms");
    const double ratio = Quantile(programWall, 0.5) / Quantile(baselineWall, 0.5);
    std::printf("ratio of the medians: %.2f (goal <= 1.6); of the processor times: %.2f\n", ratio,
                Quantile(programCpu, 0.5) / Quantile(baselineCpu, 0.5));
    return 0;
}
