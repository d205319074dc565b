// How long the event loop waits, at the longest, while a document's long work runs: the printed
// report to a PDF file, the spreadsheet, the text and the picture export of a document of
// 100,000 records (a scan of the most points a scan holds, 10001), each through its window's
// command as the menu gives it (the file chosen at once by the scripted dialog). A timer asks
// every 10 ms to run; the longest span from the command's start, between two of its runs and to
// the command's end is the work's longest gap: input given at its start waits that long. It is
// printed beside the whole work's time (the median of the rounds) and set against the goal of
// 100 ms. Goal: every longest gap under 100 ms.
// A first argument limits the run to the kinds whose name contains it, a second to the works
// whose name contains it ("report", "workbook", "text", "picture"); a third sets the rounds.
#include "BenchDocuments.h"
#include "BenchStats.h"

#include "documents/common/DocumentWindow.h"
#include "documents/common/SpectrumFiles.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace halvex;

namespace {

constexpr int kRecords = 100000;
constexpr int kProbeMs = 10;
constexpr double kGoalMs = 100;

// A long work of a document window and the extension of the file it writes.
struct Work {
    const char *name;
    const char *extension;
    void (DocumentWindow::*command)();
};

const Work kWorks[] = {
    {"report", ".pdf", &DocumentWindow::PrintReport},
    {"workbook", ".xlsx", &DocumentWindow::mmuFileOutputXLS},
    {"text", ".txt", &DocumentWindow::mmuFileOutputTXT},
    {"picture", ".bmp", &DocumentWindow::mmuFileOutputBMP},
};

// The whole work's time and its longest gap, in milliseconds; no time when no file came.
struct Timing {
    double wholeMs = -1;
    double longestGapMs = 0;
};

// Runs the work once with the probe timer going and times it.
Timing TimeWork(FrmMain &main, DocumentWindow &doc, const Work &work, const QString &path)
{
    bench::ReadyToWrite(main, doc, path);
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start(kProbeMs);
    clock.start();
    (doc.*work.command)();
    const qint64 end = clock.nsecsElapsed();
    probe.stop();
    longest = std::max(longest, end - last);
    Timing t;
    if (QFileInfo(path).size() > 0)
        t = {double(end) / 1e6, double(longest) / 1e6};
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString onlyKind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString onlyWork = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main = bench::MakeBenchMainWindow(dir);
    main->printer().setOutputFormat(QPrinter::PdfFormat);

    bool allWithin = true;
    for (const bench::DocumentKind &kind : bench::DocumentKinds()) {
        if (!kind.printsReport || !QLatin1String(kind.name).contains(onlyKind))
            continue;
        const int records = kind.most == kMaxSpectrumPoints ? kMaxSpectrumPoints : kRecords;
        const QString file = kind.write(dir, records);
        main->OpenFileByName(file);
        DocumentWindow *doc = main->ActiveForm();
        if (file.isEmpty() || !doc) {
            std::fprintf(stderr, "%s: the document did not open\n", kind.name);
            return 1;
        }
        for (const Work &work : kWorks) {
            if (!QLatin1String(work.name).contains(onlyWork))
                continue;
            const QString path = dir.filePath(QStringLiteral("out") + QLatin1String(work.extension));
            std::vector<double> whole, gaps;
            for (int round = 0; round < rounds; ++round) {
                const Timing t = TimeWork(*main, *doc, work, path);
                if (t.wholeMs < 0)
                    break;
                whole.push_back(t.wholeMs);
                gaps.push_back(t.longestGapMs);
            }
            if (whole.empty()) { // the kind does not write this file (a picture it refuses)
                std::printf("%-17s %-8s: no file\n", kind.name, work.name);
                continue;
            }
            const double worst = *std::max_element(gaps.begin(), gaps.end());
            allWithin = allWithin && worst < kGoalMs;
            std::printf("%-17s %-8s of %6d: whole %8.1f ms, longest gap %7.1f ms (median %7.1f), ratio to goal %5.2f\n",
                        kind.name, work.name, records, bench::Quantile(whole, 0.5), worst, bench::Quantile(gaps, 0.5),
                        worst / kGoalMs);
        }
        bench::CloseDocuments(*main);
    }
    std::printf("%s\n", allWithin ? "every longest gap under 100 ms" : "a longest gap of 100 ms or more");
    return 0;
}
