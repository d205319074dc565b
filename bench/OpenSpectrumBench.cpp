// Opening each document kind through the main window's open road, and handing a spectrum to
// the smoothing and derivative windows, at the kind's largest size against its smallest:
// 10001 against 401 points for the two scans, the processed spectrum and the hand-offs, 5000
// against 3 records for the record documents. A time runs from the command until the new
// document window has painted: from the command's start to the end of the paint pass that
// holds the window's first paint event (its parts paint in the same pass). The sizes take
// turns, the first of each round swapping from round to round; the medians are set against
// each other. Goal: every ratio largest / smallest stays at most 1.5. An argument limits the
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
#include <functional>

using namespace halvex;

namespace {

constexpr int kRounds = 15;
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

// Milliseconds for the command to put up a new document window, painted; -1 when none came.
double MillisecondsToPaint(FrmMain &main, const std::function<void()> &command)
{
    QEventLoop loop;
    const DocumentPaintWatch watch(main.ActiveForm(), loop);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    command();
    limit.start(kLimitMs);
    loop.exec(); // a paint during the command has queued the quit already
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return watch.painted() ? ms : -1;
}

// Times the command at the two sizes (the windows it made closed after each) and prints the
// medians; false when a window did not come.
bool Compare(const char *name, int few, int many, const std::function<double(int)> &at, bool &allWithin)
{
    if (at(few) < 0 || at(many) < 0) { // warm up
        std::fprintf(stderr, "%s: no window came up\n", name);
        return false;
    }
    std::vector<double> fewMs, manyMs;
    for (int round = 0; round < kRounds; ++round) {
        const bool fewFirst = round % 2 == 0;
        const double first = at(fewFirst ? few : many), second = at(fewFirst ? many : few);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "%s: no window came up\n", name);
            return false;
        }
        fewMs.push_back(fewFirst ? first : second);
        manyMs.push_back(fewFirst ? second : first);
    }
    const double ratio = bench::Quantile(manyMs, 0.5) / bench::Quantile(fewMs, 0.5);
    allWithin = allWithin && ratio <= 1.5;
    std::printf("%-28s %5d: %7.2f ms (%.2f-%.2f), %5d: %7.2f ms (%.2f-%.2f), ratio %.2f (goal <= 1.5)\n", name, few,
                bench::Quantile(fewMs, 0.5), bench::Quantile(fewMs, 0.25), bench::Quantile(fewMs, 0.75), many,
                bench::Quantile(manyMs, 0.5), bench::Quantile(manyMs, 0.25), bench::Quantile(manyMs, 0.75), ratio);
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
    std::printf("medians with their quartiles in brackets\n");

    for (const bench::DocumentKind &kind : bench::DocumentKinds()) {
        if (!(QLatin1String("open ") + QLatin1String(kind.name)).contains(only))
            continue;
        const QString few = kind.write(dir, kind.fewest), many = kind.write(dir, kind.most);
        if (few.isEmpty() || many.isEmpty())
            return 1;
        const auto open = [&](int records) {
            const double ms = MillisecondsToPaint(*main, [&] { main->OpenFileByName(records == kind.fewest ? few : many); });
            bench::CloseDocuments(*main);
            return ms;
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
            const double ms = source ? MillisecondsToPaint(*main, [&] { (source->*h.command)(); }) : -1;
            bench::CloseDocuments(*main);
            return ms;
        };
        if (!Compare(h.name, scan.fewest, scan.most, handOff, allWithin))
            return 1;
    }
    std::printf("%s\n", allWithin ? "every ratio within its goal" : "a ratio above its goal");
    return 0;
}
