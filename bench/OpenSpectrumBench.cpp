// Opening each document kind through the main window's open road, and handing a spectrum to
// the smoothing and derivative windows, at the kind's largest size against its smallest:
// 10001 against 401 points for the two scans, the processed spectrum and the hand-offs, 5000
// against 3 records for the record documents. A time runs from the command until the new
// document window has painted: from the command's start to the end of the paint pass that
// holds the window's first paint event (its parts paint in the same pass). The sizes take
// turns, the first of each round swapping from round to round; the medians are set against
// each other, and so are the processor times (which load on the machine stretches less). Goal:
// every ratio of the median times, largest / smallest, stays at most 1.5. An argument limits the
// run to the lines whose name contains it.
#include "BenchDocuments.h"

#include "documents/common/DocumentWindow.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

using namespace halvex;

namespace {

constexpr int kRounds = 21;
constexpr int kLimitMs = 30000;

// Ends a loop once the paint pass that first paints a document window other than `before`
// is over: the quit is queued behind that pass.
class DocumentPaintWatch final : public QObject {
public:
    DocumentPaintWatch(const DocumentWindow *before, QEventLoop &loop)
        : m_before(before)
        , m_loop(loop)
    {
        qApp->installEventFilter(this);
    }

    [[nodiscard]] bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            const auto *doc = dynamic_cast<const DocumentWindow *>(watched);
            if (doc && doc != m_before) {
                m_painted = true;
                QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
            }
        }
        return false;
    }

private:
    const DocumentWindow *m_before;
    QEventLoop &m_loop;
    bool m_painted = false;
};

// Processor time the process has used, in milliseconds.
double ProcessorMillis()
{
    timespec used{};
    (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// One timing: wall and processor milliseconds; negative when no new window came.
struct Timing {
    double wallMs = -1;
    double cpuMs = -1;
};

// The time for the command to put up a new document window, painted.
Timing TimeToPaint(FrmMain &main, const std::function<void()> &command)
{
    QEventLoop loop;
    const DocumentPaintWatch watch(main.ActiveForm(), loop);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ProcessorMillis();
    command();
    limit.start(kLimitMs);
    loop.exec(); // a paint during the command has queued the quit already
    if (!watch.painted())
        return {};
    return {double(timer.nsecsElapsed()) / 1e6, ProcessorMillis() - cpuStart};
}

void PrintMedian(const std::vector<double> &values)
{
    std::printf("%7.2f (%.2f-%.2f)", bench::Quantile(values, 0.5), bench::Quantile(values, 0.25),
                bench::Quantile(values, 0.75));
}

// Times the command at the two sizes (the windows it made closed after each) and prints the
// medians; false when a window did not come.
bool Compare(const char *name, int few, int many, const std::function<Timing(int)> &at, bool &allWithin)
{
    if (at(few).wallMs < 0 || at(many).wallMs < 0) { // warm up
        std::fprintf(stderr, "%s: no window came up\n", name);
        return false;
    }
    std::vector<double> fewWall, manyWall, fewCpu, manyCpu;
    for (int round = 0; round < kRounds; ++round) {
        const bool fewFirst = round % 2 == 0;
        const Timing first = at(fewFirst ? few : many), second = at(fewFirst ? many : few);
        if (first.wallMs < 0 || second.wallMs < 0) {
            std::fprintf(stderr, "%s: no window came up\n", name);
            return false;
        }
        const Timing &f = fewFirst ? first : second, &m = fewFirst ? second : first;
        fewWall.push_back(f.wallMs);
        manyWall.push_back(m.wallMs);
        fewCpu.push_back(f.cpuMs);
        manyCpu.push_back(m.cpuMs);
    }
    const double ratio = bench::Quantile(manyWall, 0.5) / bench::Quantile(fewWall, 0.5);
    allWithin = allWithin && ratio <= 1.5;
    std::printf("%-26s %5d: ", name, few);
    PrintMedian(fewWall);
    std::printf(" ms, %5d: ", many);
    PrintMedian(manyWall);
    std::printf(" ms, ratio %.2f (goal <= 1.5); processor time ratio %.2f\n", ratio,
                bench::Quantile(manyCpu, 0.5) / bench::Quantile(fewCpu, 0.5));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main = bench::MakeBenchMainWindow(dir);
    bench::RunPostedWork(); // the main window's own first paint is not part of any time
    bool allWithin = true;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::printf("median milliseconds with their quartiles in brackets\n");

    for (const bench::DocumentKind &kind : bench::DocumentKinds()) {
        if (!(QLatin1String("open ") + QLatin1String(kind.name)).contains(only))
            continue;
        const QString few = kind.write(dir, kind.fewest), many = kind.write(dir, kind.most);
        if (few.isEmpty() || many.isEmpty())
            return 1;
        const auto open = [&](int records) {
            const Timing t = TimeToPaint(*main, [&] { main->OpenFileByName(records == kind.fewest ? few : many); });
            bench::CloseDocuments(*main);
            return t;
        };
        if (!Compare((QByteArray("open ") + kind.name).constData(), kind.fewest, kind.most, open, allWithin))
            return 1;
    }

    const bench::DocumentKind &scan = bench::DocumentKinds().front();
    const QString few = scan.write(dir, scan.fewest), many = scan.write(dir, scan.most);
    struct HandOff {
        const char *name;
        void (FrmWLS::*command)();
    };
    for (const HandOff &h : {HandOff{"hand-off to smoothing", &FrmWLS::mmuSpectrumSmooth},
                             HandOff{"hand-off to derivative", &FrmWLS::mmuSpectrumDev}}) {
        if (!QLatin1String(h.name).contains(only))
            continue;
        const auto handOff = [&](int points) {
            main->OpenFileByName(points == scan.fewest ? few : many);
            auto *source = dynamic_cast<FrmWLS *>(main->ActiveForm());
            bench::RunPostedWork();
            const Timing t = source ? TimeToPaint(*main, [&] { (source->*h.command)(); }) : Timing{};
            bench::CloseDocuments(*main);
            return t;
        };
        if (!Compare(h.name, scan.fewest, scan.most, handOff, allWithin))
            return 1;
    }
    std::printf("%s\n", allWithin ? "every ratio within its goal" : "a ratio above its goal");
    return 0;
}
