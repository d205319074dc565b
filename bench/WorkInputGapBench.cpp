// How long input waits, at the longest, while a document's long work runs: the printed report to
// a PDF file, the spreadsheet, the text and the picture export of a document of 100,000 records
// (a scan of the most points a scan holds, 10001), each through its window's command as the menu
// gives it (the file chosen at once by the scripted dialog, so the command's start is the dialog's
// acceptance). A timer asks every 10 ms to run; the span from the command's start to its first
// run is the first wait, and the longest span from the start, between two runs and to the
// command's end is the work's longest gap. Where the document has a name or note cell, its editor
// is open and a thread posts a key to it every 100 ms from the command's start, each stamped with
// the moment it was due: the longest delay from that moment to the key's arrival in the cell is
// what a user typing meanwhile feels. Each is printed beside the whole work's time (the median of
// the rounds) and set against the goal of 100 ms. Goal: every figure under 100 ms.
// A first argument limits the run to the kinds whose name contains it, a second to the works
// whose name contains it ("report", "workbook", "text", "picture"); a third sets the rounds.
#include "BenchDocuments.h"
#include "BenchStats.h"
#include "ScriptedCommonDialog.h"

#include "app/FreedMemory.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentWindow.h"
#include "documents/common/SpectrumFiles.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>

#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace halvex;

namespace {

constexpr int kRecords = 100000;
constexpr int kProbeMs = 10;
constexpr int kKeyEveryMs = 100;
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

// The whole work's time, its first wait and longest gap, and the longest delay of a key typed
// meanwhile, in milliseconds; no time when no file came, no delay when no key was typed.
struct Timing {
    double wholeMs = -1;
    double firstWaitMs = 0;
    double longestGapMs = 0;
    double longestKeyDelayMs = -1;
};

// An event that stands for a key due at a moment of the work's clock.
class KeyDue final : public QEvent {
public:
    static inline const Type kType = Type(registerEventType());
    explicit KeyDue(qint64 dueNs) : QEvent(kType), due(dueNs) {}
    const qint64 due;
};

// Keys typed during a work: a thread posts one every 100 ms from the work's start, stamped with
// the moment it was due; as the event loop takes each, its delay is noted and the key goes where
// keys go, to the widget with the focus (the cell's editor, or the grid once the work has taken
// the name typed so far).
class KeyTyping final : public QObject {
public:
    explicit KeyTyping(const QElapsedTimer &clock) : m_clock(clock) {}
    ~KeyTyping() override { stop(); }

    void start()
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0;; ++k) {
                const auto due = start + std::chrono::milliseconds(k * kKeyEveryMs);
                if (m_stop.wait_until(lock, due, [this] { return m_stopped; }))
                    return;
                const qint64 dueNs = qint64(k) * kKeyEveryMs * 1000000;
                QCoreApplication::postEvent(this, new KeyDue(dueNs));
            }
        });
    }
    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_stop.notify_one();
        m_thread.join();
        QCoreApplication::removePostedEvents(this);
    }
    [[nodiscard]] double longestDelayMs() const { return double(m_longest) / 1e6; }
    // Keys that came when no widget had the focus.
    [[nodiscard]] int lost() const { return m_lost; }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != KeyDue::kType)
            return;
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - static_cast<KeyDue *>(event)->due);
        QWidget *focus = QApplication::focusWidget();
        if (!focus) {
            ++m_lost;
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
    }

private:
    const QElapsedTimer &m_clock;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    qint64 m_longest = 0;
    int m_lost = 0;
};

// Opens the editor of a text cell of the document's records grid (its name or note, the last such
// column); whether the document has such a cell.
bool OpenNameCellEditor(DocumentWindow &doc)
{
    auto *grid = dynamic_cast<QWidget &>(doc).findChild<DataGrid *>();
    if (!grid)
        return false;
    for (int col = grid->cols() - 1; col >= 0; --col) {
        grid->editCell(1, col);
        if (grid->editing())
            return true;
    }
    return false;
}

// Runs the work once with the probe timer going, and keys typed into a name cell of a record
// document (`typeNames`), and times it.
Timing TimeWork(FrmMain &main, DocumentWindow &doc, const Work &work, const QString &path, bool typeNames)
{
    bench::ReadyToWrite(main, doc, path);
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, first = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (first < 0)
            first = now;
        last = now;
    });
    const bool typing = typeNames && OpenNameCellEditor(doc);
    KeyTyping keys(clock);
    probe.start(kProbeMs);
    clock.start();
    if (typing)
        keys.start();
    (doc.*work.command)();
    const qint64 end = clock.nsecsElapsed();
    probe.stop();
    keys.stop();
    longest = std::max(longest, end - last);
    Timing t;
    if (QFileInfo(path).size() > 0)
        t = {double(end) / 1e6, double(first < 0 ? end : first) / 1e6, double(longest) / 1e6,
             typing ? keys.longestDelayMs() : -1};
    if (keys.lost() > 0)
        std::fprintf(stderr, "%d keys came when no widget had the focus\n", keys.lost());
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MergeFreedMemoryAtOnce(); // as the program starts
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
            std::vector<double> whole, firstWaits, gaps, keyDelays;
            for (int round = 0; round < rounds; ++round) {
                const Timing t = TimeWork(*main, *doc, work, path, records == kRecords);
                if (t.wholeMs < 0)
                    break;
                whole.push_back(t.wholeMs);
                firstWaits.push_back(t.firstWaitMs);
                gaps.push_back(t.longestGapMs);
                if (t.longestKeyDelayMs >= 0)
                    keyDelays.push_back(t.longestKeyDelayMs);
            }
            if (whole.empty()) { // the kind does not write this file (a picture it refuses)
                std::printf("%-17s %-8s: no file\n", kind.name, work.name);
                continue;
            }
            const double firstWait = *std::max_element(firstWaits.begin(), firstWaits.end());
            const double worst = *std::max_element(gaps.begin(), gaps.end());
            const double keyDelay = keyDelays.empty() ? 0 : *std::max_element(keyDelays.begin(), keyDelays.end());
            allWithin = allWithin && worst < kGoalMs && keyDelay < kGoalMs;
            std::printf("%-17s %-8s of %6d: whole %8.1f ms, first wait %5.1f ms, longest gap %6.1f ms (median %6.1f)",
                        kind.name, work.name, records, bench::Quantile(whole, 0.5), firstWait, worst,
                        bench::Quantile(gaps, 0.5));
            if (keyDelays.empty())
                std::printf(", no name cell");
            else
                std::printf(", longest key delay %6.1f ms", keyDelay);
            std::printf(", ratio to goal %5.2f\n", std::max(worst, keyDelay) / kGoalMs);
        }
        // The names typed are not kept: No to each save question.
        auto &dialogs = dynamic_cast<ScriptedCommonDialog &>(main->commonDialog());
        dialogs.answers.assign(4, CommonDialog::Answer::No);
        bench::CloseDocuments(*main);
        dialogs.answers.clear();
    }
    std::printf("%s\n", allWithin ? "every longest gap and key delay under 100 ms"
                                   : "a longest gap or key delay of 100 ms or more");
    return 0;
}
