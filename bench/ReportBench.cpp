// Printing each document kind's report to a PDF file through its window's print command
// (the whole job: page layout, drawing and the PDF written and put in place), for a document
// of 5000 records against one of 500, each opened once through the main window's open road.
// The two sizes take turns; the medians of their times are set against each other. Goal: every kind's ratio 5000 / 500 stays at most 11 (linear).
// An argument limits the run to the kinds whose name contains it.
#include "BenchDocuments.h"
#include "BenchStats.h"

#include "documents/common/DocumentWindow.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace halvex;

namespace {

constexpr int kRounds = 7;
constexpr int kFew = 500;
constexpr int kMany = 5000;

// Milliseconds to print the window's report into `pdf`, or -1 when no file was written. The
// window is made the active one first, as the print command finds it.
double MillisecondsToPrint(FrmMain &main, DocumentWindow &doc, const QString &pdf)
{
    // A print to a file asks for its name: the scripted dialog gives it.
    bench::ReadyToWrite(main, doc, pdf);
    QElapsedTimer timer;
    timer.start();
    doc.PrintReport();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return QFileInfo(pdf).size() > 0 ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main = bench::MakeBenchMainWindow(dir);
    main->printer().setOutputFormat(QPrinter::PdfFormat);

    bool allLinear = true;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const bench::DocumentKind &kind : bench::DocumentKinds()) {
        if (!kind.printsReport || !QLatin1String(kind.name).contains(only))
            continue;
        const QString fewPath = kind.write(dir, kFew), manyPath = kind.write(dir, kMany);
        main->OpenFileByName(fewPath);
        DocumentWindow *few = main->ActiveForm();
        main->OpenFileByName(manyPath);
        DocumentWindow *many = main->ActiveForm();
        if (fewPath.isEmpty() || manyPath.isEmpty() || !few || !many || few == many) {
            std::fprintf(stderr, "%s: the documents did not open\n", kind.name);
            return 1;
        }
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        (void)MillisecondsToPrint(*main, *few, pdf); // warm up
        std::vector<double> fewTimes, manyTimes;
        for (int round = 0; round < kRounds; ++round) {
            fewTimes.push_back(MillisecondsToPrint(*main, *few, pdf));
            manyTimes.push_back(MillisecondsToPrint(*main, *many, pdf));
            if (fewTimes.back() < 0 || manyTimes.back() < 0) {
                std::fprintf(stderr, "%s: a report was not printed\n", kind.name);
                return 1;
            }
        }
        const double fewMs = bench::Quantile(fewTimes, 0.5), manyMs = bench::Quantile(manyTimes, 0.5);
        const double ratio = manyMs / fewMs;
        allLinear = allLinear && ratio <= 11.0;
        std::printf("%-17s report of %d: %8.1f ms, of %d: %8.1f ms, ratio %5.2f (goal <= 11)\n", kind.name, kFew,
                    fewMs, kMany, manyMs, ratio);
        bench::CloseDocuments(*main);
    }
    std::printf("%s\n", allLinear ? "every kind within its goal" : "a kind above its goal");
    return 0;
}
