// Opening each document kind through the main window's open road, and handing a spectrum to
// the smoothing and derivative windows, at the kind's largest size against its smallest:
// 10001 against 401 points for the two scans, the processed spectrum and the hand-offs, 5000
// against 3 records for the record documents. A time runs from the command until the new
// document window has painted: from the command's start to the end of the paint pass that
// holds the window's first paint event (its parts paint in the same pass, their first picture
// the final one). Each open starts with nothing left to do from the close before it, and the
// main window's windows use the program's own fonts. The sizes take turns, the first of each
// round swapping from round to round; the medians are set against each other, and so are the
// processor times (which load on the machine stretches less). Goal: every ratio of the median
// times, largest / smallest, stays at most 1.5. An argument limits the run to the lines whose
// name contains it.
#include "BenchDocuments.h"
#include "BenchStats.h"

#include "app/ProcessorTime.h"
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
#include <functional>

using namespace halvex;

namespace {

constexpr int kRounds = 21;
constexpr int kLimitMs = 30000;

// Processor time the process has used, in milliseconds.
double ProcessorMillis() { return double(ProcessorTimeNs()) / 1e6; }

// One timing: wall and processor milliseconds; negative when no new window came.
struct Timing {
    double wallMs = -1;
    double cpuMs = -1;
};

// Delivers events as the application does and, while a command is timed, notes the end of the
// paint pass that holds the first paint event of a new document window: the moment the
// outermost event delivery (or the command itself) that held it returns. Later passes, such as
// the view's own deferred refresh, come after the window is on the screen and are not timed.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    // The time for the command to put up a new document window, painted.
    Timing timeToPaint(const DocumentWindow *before, const std::function<void()> &command)
    {
        QEventLoop loop;
        m_loop = &loop;
        m_before = before;
        m_painted = false;
        m_result = {};
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_timer.start();
        m_cpuStart = ProcessorMillis();
        ++m_depth;
        command();
        --m_depth;
        noteDeliveryEnded();
        if (m_result.wallMs < 0) {
            limit.start(kLimitMs);
            loop.exec();
        }
        m_loop = nullptr;
        return m_result;
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_loop && !m_painted && event->type() == QEvent::Paint) {
            const auto *doc = dynamic_cast<const DocumentWindow *>(receiver);
            m_painted = doc && doc != m_before;
        }
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        noteDeliveryEnded();
        return result;
    }

private:
    void noteDeliveryEnded()
    {
        if (!m_loop || !m_painted || m_depth > 0 || m_result.wallMs >= 0)
            return;
        m_result = {double(m_timer.nsecsElapsed()) / 1e6, ProcessorMillis() - m_cpuStart};
        m_loop->quit();
    }

    QEventLoop *m_loop = nullptr;
    const DocumentWindow *m_before = nullptr;
    bool m_painted = false;
    int m_depth = 0;
    QElapsedTimer m_timer;
    double m_cpuStart = 0;
    Timing m_result;
};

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
    TimingApplication app(argc, argv);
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
            const Timing t = app.timeToPaint(main->ActiveForm(), [&] { main->OpenFileByName(records == kind.fewest ? few : many); });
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
            const Timing t = source ? app.timeToPaint(main->ActiveForm(), [&] { (source->*h.command)(); }) : Timing{};
            bench::CloseDocuments(*main);
            return t;
        };
        if (!Compare(h.name, scan.fewest, scan.most, handOff, allWithin))
            return 1;
    }
    std::printf("%s\n", allWithin ? "every ratio within its goal" : "a ratio above its goal");
    return 0;
}
